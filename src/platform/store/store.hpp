#pragma once
// The persistent key-value store of integers, on an SQLite file.
//
// `set` is seen by `get` at once; the change reaches the file with the next
// `flush`, which writes every pending change in one transaction. The file
// keeps a rollback journal with synchronous=FULL: a crash of the program loses
// at most the unflushed changes; a power cut may also roll back the last
// flush. Either way the file stays readable. A full disk fails the flush, which
// says so and keeps the changes for the next one. Closing the store flushes
// what is pending.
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
  // store, or cannot be its file at all (a directory, a FIFO, a dangling link,
  // a table that cannot take a write), is renamed aside (never deleted), the
  // store starts empty and the log says where the old file went. A store that
  // can be read but not written (a read-only file or folder) keeps its values
  // and runs with changes in memory only; the log says so once.
  //
  // The file carries the version of its layout. One saved by an older
  // version of the game is upgraded as it opens; one saved by a newer version
  // is never written: its values are read and changes stay in memory only,
  // and the log says so.
  explicit Store(std::filesystem::path file);
  ~Store();
  Store(const Store&) = delete;
  Store& operator=(const Store&) = delete;

  int get(std::string_view key, int fallback = 0) const;

  // What a stored value outside its range becomes.
  enum class OutOfRange {
    Clamp,    // the nearest value of the range
    Missing,  // `fallback`, as if the key were absent
  };
  // The value of `key` within [lo, hi] (`fallback` when absent). A value
  // outside is corrected, once: the corrected value replaces it (written with
  // the next flush), so later reads see it, and the log has one warning.
  int get_in_range(std::string_view key, int fallback, int lo, int hi,
                   OutOfRange rule = OutOfRange::Clamp);
  void set(std::string_view key, int value);
  bool has(std::string_view key) const;
  // Removes one key (from the file with the next flush).
  void erase(std::string_view key);
  void delete_all();

  // Writes the pending changes in one transaction. On failure (disk full, I/O
  // error) it logs, keeps the changes pending for a later flush and returns false.
  bool flush();
  bool has_pending() const;

  const std::filesystem::path& path() const { return path_; }
  // The file was saved by a newer version of the game and is left untouched.
  bool written_by_newer() const { return written_by_newer_; }
  // Every key and value, as get() sees them (input records keep them).
  const std::map<std::string, int, std::less<>>& values() const { return values_; }

 private:
  void open();
  void set_aside_and_reopen(const std::string& reason);
  void report_memory_only(const std::string& line);

  std::filesystem::path path_;
  std::unique_ptr<StoreDb> db_;  // null when the file could not be opened
  std::map<std::string, int, std::less<>> values_;
  std::set<std::string, std::less<>> dirty_;
  bool wipe_pending_ = false;
  bool memory_only_reported_ = false;
  bool written_by_newer_ = false;  // the log has said that nothing reaches the file
};

}  // namespace wh
