#pragma once
// One open store file: checks that it can be read as a store, reads its
// values and writes batches of changes, each batch in one transaction.
// Only Store uses it; game code never sees SQLite.
#include <filesystem>
#include <map>
#include <memory>
#include <set>
#include <string>

struct sqlite3;
struct sqlite3_stmt;

namespace wh {

using StoreValues = std::map<std::string, int, std::less<>>;
using StoreKeys = std::set<std::string, std::less<>>;

class StoreDb {
 public:
  enum class Status {
    Ok,          // open, values read
    NotAStore,   // the file is there but cannot be read as a store
    Unwritable,  // values read, but the file cannot be written (read-only file or folder, full
                 // disk)
    Failed,      // the file could not be opened at all (permissions, locks, no directory)
    Newer,       // values read, but a newer version of the game wrote the file: never written
  };
  // The layout of the file this version writes (SQLite's user_version). A
  // file of a lower version is upgraded when it is opened; 0 is a file from
  // before the version was kept, whose layout is that of version 1.
  static constexpr int SCHEMA_VERSION = 1;
  struct Opened {
    std::unique_ptr<StoreDb> db;  // set when status is Ok
    // Ok and Unwritable keep the values read; the other statuses leave none.
    Status status = Status::Failed;
    std::string error;
    int version = 0;  // the file's version as found (before any upgrade)
  };

  // Opens `file` (created when missing) and reads every value into `values`.
  // A file that is not a store (or something else than a file in its place)
  // is left exactly as it was.
  static Opened open(const std::filesystem::path& file, StoreValues& values);
  ~StoreDb();
  StoreDb(const StoreDb&) = delete;
  StoreDb& operator=(const StoreDb&) = delete;

  // Writes, in one transaction: a delete of every row when `wipe`, then
  // `values[key]` for each key of `keys` (a delete of a key `values` lacks).
  // On failure nothing is written, the reason is in `error` and false is
  // returned.
  bool write(bool wipe, const StoreKeys& keys, const StoreValues& values, std::string& error);

 private:
  StoreDb() = default;
  int connect(const std::string& name, int flags);
  static bool read_only_copy(const std::filesystem::path& file, StoreValues& values);
  Status check_and_read(StoreValues& values, std::string& error);
  Status check_table(bool& exists, std::string& error);
  Status read_values(StoreValues& values, std::string& error);
  bool configure(std::string& error);
  bool upgrade(std::string& error);
  bool read_version(int& version, std::string& error);
  bool prepare_statements(std::string& error);
  bool write_rows(bool wipe, const StoreKeys& keys, const StoreValues& values);
  bool run(sqlite3_stmt* statement);
  std::string last_error() const;

  sqlite3* db_ = nullptr;
  sqlite3_stmt* begin_ = nullptr;
  sqlite3_stmt* commit_ = nullptr;
  sqlite3_stmt* rollback_ = nullptr;
  sqlite3_stmt* upsert_ = nullptr;
  sqlite3_stmt* wipe_ = nullptr;
  sqlite3_stmt* erase_ = nullptr;
};

}  // namespace wh
