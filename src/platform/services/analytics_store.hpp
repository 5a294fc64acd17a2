#pragma once
// The local table of analytics events, in an SQLite file of the data directory.
//
// Each event is one row (time, event, parameters as JSON), written at once in
// its own statement; the file keeps a rollback journal with synchronous=FULL,
// so a crash loses at most the event being written. Names and texts are kept
// as valid UTF-8 of bounded size. Values go through bound parameters of
// prepared statements only.
#include <filesystem>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/services/analytics_event.hpp"

namespace wh {

class AnalyticsStore {
 public:
  enum class Mode { ReadWrite, ReadOnly };

  // ReadWrite opens or creates `file` (an empty path keeps the events in
  // memory only); a file that cannot be read as an event table is renamed
  // aside (never deleted) and a new one begins, and the log says where the old
  // one went. Any other failure (a full disk, a read-only folder, a directory
  // in the file's place) leaves the file alone, is logged once and the file is
  // opened again with the next event. ReadOnly never creates or changes
  // anything; see ok().
  explicit AnalyticsStore(std::filesystem::path file, Mode mode = Mode::ReadWrite);
  ~AnalyticsStore();
  AnalyticsStore(const AnalyticsStore&) = delete;
  AnalyticsStore& operator=(const AnalyticsStore&) = delete;

  // False when the table could not be opened; `error()` says why.
  bool ok() const;
  const std::string& error() const { return error_; }
  const std::filesystem::path& path() const { return path_; }

  // Appends one event; false (and logged) when it cannot be written.
  bool append(std::string_view time, std::string_view event, const AnalyticsParams& params);
  // Every stored event, oldest first; false (with `error()`) on a read failure.
  bool read_all(std::vector<AnalyticsEvent>& out);

  // The current UTC time in the stored form.
  static std::string now_text();

 private:
  struct Db;
  enum class Opening { Open, NotAnEventFile, Failed };
  void open_or_set_aside();
  Opening open_read_write();
  bool open_read_only();
  bool set_aside();

  std::filesystem::path path_;
  std::unique_ptr<Db> db_;
  std::string error_;
  bool open_failure_logged_ = false;  // said once until the file opens again
};

}  // namespace wh
