#pragma once
// The persistent key-value store of integers, on an SQLite file.
//
// `set` is seen by `get` at once; the change reaches the file with the next
// `flush`, which writes every pending change in one transaction. The file is
// kept in WAL mode with synchronous=NORMAL: a crash of the program loses at
// most the unflushed changes; a power cut may also roll back the last flushes.
// Either way the file stays readable. Closing the store flushes what is pending.
#include <filesystem>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <string_view>

namespace wh {

class StoreDb;

class Store {
 public:
  // Opens (or creates) the store at `file`. A file that cannot be read as a
  // store is renamed aside (never deleted), the store starts empty and the log
  // says where the old file went.
  explicit Store(std::filesystem::path file);
  ~Store();
  Store(const Store&) = delete;
  Store& operator=(const Store&) = delete;

  int get(std::string_view key, int fallback = 0) const;
  void set(std::string_view key, int value);
  bool has(std::string_view key) const;
  void delete_all();

  // Writes the pending changes in one transaction. On failure (disk full, I/O
  // error) it logs, keeps the changes pending for a later flush and returns false.
  bool flush();
  bool has_pending() const;

  const std::filesystem::path& path() const { return path_; }

 private:
  void open();
  void set_aside_and_reopen(const std::string& reason);

  std::filesystem::path path_;
  std::unique_ptr<StoreDb> db_;  // null when the file could not be opened
  std::map<std::string, int, std::less<>> values_;
  std::set<std::string, std::less<>> dirty_;
  bool wipe_pending_ = false;
};

}  // namespace wh
