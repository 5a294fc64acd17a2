#include "platform/store/store_db.hpp"

#include <fmt/format.h>
#include <sqlite3.h>

#include <climits>

#include "platform/core/log.hpp"

namespace wh {
namespace {

// Long enough to ride out another connection's write, short enough not to
// hang the start of the game on a stuck lock.
constexpr int BUSY_TIMEOUT_MS = 2000;

constexpr const char* SCHEMA =
    "CREATE TABLE IF NOT EXISTS kv (key TEXT PRIMARY KEY NOT NULL, value INTEGER NOT NULL) "
    "WITHOUT ROWID";
constexpr const char* UPSERT =
    "INSERT INTO kv (key, value) VALUES (?1, ?2) "
    "ON CONFLICT (key) DO UPDATE SET value = excluded.value";
constexpr const char* ERASE = "DELETE FROM kv WHERE key = ?1";

// A one-shot statement, finalized when it goes out of scope.
struct Query {
  sqlite3_stmt* statement = nullptr;
  ~Query() { sqlite3_finalize(statement); }
};

// Only a file whose content is damaged or foreign is set aside; a lock, a
// permission or an I/O problem says nothing about the file, so it is left alone.
StoreDb::Status classify(int rc) {
  int primary = rc & 0xff;
  if (primary == SQLITE_NOTADB || primary == SQLITE_CORRUPT) return StoreDb::Status::NotAStore;
  return StoreDb::Status::Failed;
}

std::string column_text(sqlite3_stmt* statement, int column) {
  const unsigned char* text = sqlite3_column_text(statement, column);
  return text ? std::string(reinterpret_cast<const char*>(text)) : std::string();
}

bool prepare(sqlite3* db, const char* sql, sqlite3_stmt*& statement) {
  return sqlite3_prepare_v3(db, sql, -1, SQLITE_PREPARE_PERSISTENT, &statement, nullptr) ==
         SQLITE_OK;
}

// Something else than a regular file in the store's place (a directory, a
// FIFO, a dangling link) can never be a store; a link to a file is followed.
StoreDb::Status check_file_kind(const std::filesystem::path& file, std::string& error) {
  namespace fs = std::filesystem;
  std::error_code ec;
  fs::file_status link = fs::symlink_status(file, ec);
  if (ec || link.type() == fs::file_type::not_found) return StoreDb::Status::Ok;
  fs::file_status target = fs::status(file, ec);
  if (target.type() == fs::file_type::regular) return StoreDb::Status::Ok;
  if (target.type() == fs::file_type::not_found) {
    error = "a link to nothing";
  } else if (target.type() == fs::file_type::directory) {
    error = "a directory";
  } else if (ec) {
    error = ec.message();
    return StoreDb::Status::Failed;
  } else {
    error = "not a regular file";
  }
  return StoreDb::Status::NotAStore;
}

// The path as an SQLite URI path: '%', '?' and '#' escaped.
std::string uri_path(const std::string& path) {
  std::string out;
  for (char c : path) {
    if (c == '%' || c == '?' || c == '#')
      out += fmt::format("%{:02X}", int(static_cast<unsigned char>(c)));
    else
      out += c;
  }
  return out;
}

}  // namespace

StoreDb::Opened StoreDb::open(const std::filesystem::path& file, StoreValues& values) {
  Opened out;
  out.status = check_file_kind(file, out.error);
  if (out.status != Status::Ok) return out;
  std::unique_ptr<StoreDb> db(new StoreDb());
  int rc = db->connect(file.string(), SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE);
  // Check and read before changing anything, so a file that is set aside
  // keeps every byte it had.
  out.status = rc == SQLITE_OK ? db->check_and_read(values, out.error) : classify(rc);
  if (rc != SQLITE_OK) out.error = db->db_ ? db->last_error() : sqlite3_errstr(rc);
  if (out.status == Status::Failed && read_only_copy(file, values)) {
    // A read-only folder: SQLite cannot open the log beside the file, but
    // the file itself can still be read as it stands.
    out.status = Status::Unwritable;
    return out;
  }
  if (out.status == Status::Ok && !db->read_version(out.version, out.error))
    out.status = classify(sqlite3_errcode(db->db_));
  if (out.status == Status::Ok && out.version > SCHEMA_VERSION) {
    // Its layout or its keys may mean what this version cannot know: the
    // values are read as they are, and the file is never touched.
    out.status = Status::Newer;
    return out;
  }
  if (out.status == Status::Ok && sqlite3_db_readonly(db->db_, "main") == 1) {
    out.status = Status::Unwritable;
    out.error = "the file is read-only";
  }
  if (out.status == Status::Ok &&
      (!db->configure(out.error) || (out.version < SCHEMA_VERSION && !db->upgrade(out.error)) ||
       !db->prepare_statements(out.error)))
    out.status = Status::Unwritable;
  if (out.status == Status::Ok)
    out.db = std::move(db);
  else if (out.status != Status::Unwritable)
    values.clear();
  return out;
}

int StoreDb::connect(const std::string& name, int flags) {
  int rc = sqlite3_open_v2(name.c_str(), &db_, flags, nullptr);
  if (rc != SQLITE_OK) return rc;
  sqlite3_extended_result_codes(db_, 1);
  sqlite3_busy_timeout(db_, BUSY_TIMEOUT_MS);
  return SQLITE_OK;
}

bool StoreDb::read_only_copy(const std::filesystem::path& file, StoreValues& values) {
  std::error_code ec;
  if (!std::filesystem::is_regular_file(file, ec)) return false;
  // A journal left by a flush that was cut off must be rolled back before the
  // file can be read as it stands, and that takes writing.
  const std::filesystem::path journal = file.string() + "-journal";
  if (std::filesystem::exists(journal, ec) && std::filesystem::file_size(journal, ec) > 0)
    return false;
  StoreDb db;
  std::string uri = "file:" + uri_path(file.string()) + "?immutable=1";
  if (db.connect(uri, SQLITE_OPEN_READONLY | SQLITE_OPEN_URI) != SQLITE_OK) return false;
  std::string error;
  StoreValues read;
  if (db.check_and_read(read, error) != Status::Ok) return false;
  values = std::move(read);
  return true;
}

StoreDb::~StoreDb() {
  for (sqlite3_stmt* s : {begin_, commit_, rollback_, upsert_, wipe_, erase_}) sqlite3_finalize(s);
  sqlite3_close_v2(db_);
}

StoreDb::Status StoreDb::check_and_read(StoreValues& values, std::string& error) {
  // quick_check visits every page, so a truncated or damaged file is found
  // now rather than by some later read in the middle of the game.
  Query check;
  int rc = sqlite3_prepare_v2(db_, "PRAGMA quick_check(1)", -1, &check.statement, nullptr);
  if (rc == SQLITE_OK) rc = sqlite3_step(check.statement);
  if (rc != SQLITE_ROW) {
    error = last_error();
    return classify(rc);
  }
  std::string verdict = column_text(check.statement, 0);
  if (verdict != "ok") {
    error = "damaged: " + verdict;
    return Status::NotAStore;
  }
  bool exists = false;
  Status table = check_table(exists, error);
  if (table != Status::Ok || !exists) return table;  // no table: a new file, or one never written
  return read_values(values, error);
}

// Whether the values table exists (`exists`), and whether what has its name
// can be read and written as the values table.
StoreDb::Status StoreDb::check_table(bool& exists, std::string& error) {
  Query q;
  int rc = sqlite3_prepare_v2(db_, "SELECT type FROM sqlite_master WHERE name = 'kv'", -1,
                              &q.statement, nullptr);
  if (rc == SQLITE_OK) rc = sqlite3_step(q.statement);
  exists = rc == SQLITE_ROW;
  if (rc == SQLITE_DONE) return Status::Ok;
  if (rc != SQLITE_ROW) {
    error = last_error();
    return classify(rc);
  }
  std::string type = column_text(q.statement, 0);
  if (type != "table") {
    error = "\"kv\" is a " + type + ", not a table";
    return Status::NotAStore;
  }
  // Compiling the writes reads the schema only: a table of that name without
  // its key or columns can never take a flush.
  if (prepare_statements(error)) return Status::Ok;
  return (sqlite3_errcode(db_) & 0xff) == SQLITE_ERROR ? Status::NotAStore : Status::Failed;
}

StoreDb::Status StoreDb::read_values(StoreValues& values, std::string& error) {
  Query q;
  int rc = sqlite3_prepare_v2(db_, "SELECT key, value FROM kv", -1, &q.statement, nullptr);
  if (rc != SQLITE_OK) {
    // A table of that name with other columns belongs to something else.
    error = last_error();
    return (rc & 0xff) == SQLITE_ERROR ? Status::NotAStore : classify(rc);
  }
  while ((rc = sqlite3_step(q.statement)) == SQLITE_ROW) {
    std::string key = column_text(q.statement, 0);
    sqlite3_int64 value = sqlite3_column_int64(q.statement, 1);
    if (sqlite3_column_type(q.statement, 1) != SQLITE_INTEGER || value < INT_MIN ||
        value > INT_MAX) {
      Log::warning("store: ignoring the value of \"{}\", which is not a 32-bit integer", key);
      continue;
    }
    values.insert_or_assign(std::move(key), int(value));
  }
  if (rc == SQLITE_DONE) return Status::Ok;
  error = last_error();
  return classify(rc);
}

// A rollback journal, synced in full: SQLite's WAL mode maps its index file
// into memory, and a page of it that a full disk cannot back kills the
// program with SIGBUS instead of failing the write. A file of an earlier
// version in WAL mode is turned back here.
bool StoreDb::configure(std::string& error) {
  Query mode;
  if (sqlite3_prepare_v2(db_, "PRAGMA journal_mode = DELETE", -1, &mode.statement, nullptr) !=
          SQLITE_OK ||
      sqlite3_step(mode.statement) != SQLITE_ROW) {
    error = last_error();
    return false;
  }
  std::string journal = column_text(mode.statement, 0);
  if (journal != "delete") {
    error = "cannot leave journal mode \"" + journal + "\"";
    return false;
  }
  if (sqlite3_exec(db_, "PRAGMA synchronous = FULL", nullptr, nullptr, nullptr) != SQLITE_OK ||
      sqlite3_exec(db_, SCHEMA, nullptr, nullptr, nullptr) != SQLITE_OK) {
    error = last_error();
    return false;
  }
  return true;
}

bool StoreDb::read_version(int& version, std::string& error) {
  Query q;
  if (sqlite3_prepare_v2(db_, "PRAGMA user_version", -1, &q.statement, nullptr) != SQLITE_OK ||
      sqlite3_step(q.statement) != SQLITE_ROW) {
    error = last_error();
    return false;
  }
  version = sqlite3_column_int(q.statement, 0);
  return true;
}

// Brings a file of an older layout to this version's, in one transaction.
// Version 0 (a file from before the version was kept) has the layout of
// version 1 already: it only gets its number. A later layout adds its steps
// for each older version here.
bool StoreDb::upgrade(std::string& error) {
  const std::string sql =
      fmt::format("BEGIN IMMEDIATE; PRAGMA user_version = {}; COMMIT;", SCHEMA_VERSION);
  if (sqlite3_exec(db_, sql.c_str(), nullptr, nullptr, nullptr) != SQLITE_OK) {
    error = last_error();
    sqlite3_exec(db_, "ROLLBACK", nullptr, nullptr, nullptr);
    return false;
  }
  return true;
}

bool StoreDb::prepare_statements(std::string& error) {
  if (upsert_) return true;
  bool ok = prepare(db_, "BEGIN IMMEDIATE", begin_) && prepare(db_, "COMMIT", commit_) &&
            prepare(db_, "ROLLBACK", rollback_) && prepare(db_, UPSERT, upsert_) &&
            prepare(db_, "DELETE FROM kv", wipe_) && prepare(db_, ERASE, erase_);
  if (!ok) {
    error = last_error();
    for (sqlite3_stmt** s : {&begin_, &commit_, &rollback_, &upsert_, &wipe_, &erase_}) {
      sqlite3_finalize(*s);
      *s = nullptr;
    }
  }
  return ok;
}

bool StoreDb::write(bool wipe, const StoreKeys& keys, const StoreValues& values,
                    std::string& error) {
  if (write_rows(wipe, keys, values)) return true;
  error = last_error();
  // SQLite rolls back by itself after some errors (a full disk among them);
  // after the others the transaction is still open.
  if (!sqlite3_get_autocommit(db_)) run(rollback_);
  return false;
}

bool StoreDb::write_rows(bool wipe, const StoreKeys& keys, const StoreValues& values) {
  if (!run(begin_)) return false;
  if (wipe && !run(wipe_)) return false;
  for (const std::string& key : keys) {
    auto it = values.find(key);
    if (it == values.end()) {  // erased
      sqlite3_bind_text(erase_, 1, key.data(), int(key.size()), SQLITE_STATIC);
      if (!run(erase_)) return false;
      continue;
    }
    sqlite3_bind_text(upsert_, 1, key.data(), int(key.size()), SQLITE_STATIC);
    sqlite3_bind_int(upsert_, 2, it->second);
    if (!run(upsert_)) return false;
  }
  return run(commit_);
}

bool StoreDb::run(sqlite3_stmt* statement) {
  bool done = sqlite3_step(statement) == SQLITE_DONE;
  sqlite3_reset(statement);
  return done;
}

std::string StoreDb::last_error() const {
  return fmt::format("{} (code {})", sqlite3_errmsg(db_), sqlite3_extended_errcode(db_));
}

}  // namespace wh
