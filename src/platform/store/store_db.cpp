#include "platform/store/store_db.hpp"

#include <fmt/format.h>
#include <sqlite3.h>

#include <climits>

#include "platform/core/log.hpp"

namespace wh {
namespace {

// Long enough to ride out another connection's checkpoint, short enough not
// to hang the start of the game on a stuck lock.
constexpr int BUSY_TIMEOUT_MS = 2000;

constexpr const char* SCHEMA =
    "CREATE TABLE IF NOT EXISTS kv (key TEXT PRIMARY KEY NOT NULL, value INTEGER NOT NULL) "
    "WITHOUT ROWID";
constexpr const char* UPSERT =
    "INSERT INTO kv (key, value) VALUES (?1, ?2) "
    "ON CONFLICT (key) DO UPDATE SET value = excluded.value";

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

}  // namespace

StoreDb::Opened StoreDb::open(const std::filesystem::path& file, StoreValues& values) {
  Opened out;
  std::unique_ptr<StoreDb> db(new StoreDb());
  int rc =
      sqlite3_open_v2(file.c_str(), &db->db_, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr);
  if (rc != SQLITE_OK) {
    out.error = db->db_ ? db->last_error() : sqlite3_errstr(rc);
    out.status = classify(rc);
    return out;
  }
  sqlite3_extended_result_codes(db->db_, 1);
  sqlite3_busy_timeout(db->db_, BUSY_TIMEOUT_MS);
  // Check and read before changing anything, so a file that is set aside
  // keeps every byte it had.
  out.status = db->check_and_read(values, out.error);
  if (out.status == Status::Ok && (!db->configure(out.error) || !db->prepare_statements(out.error)))
    out.status = Status::Failed;
  if (out.status == Status::Ok)
    out.db = std::move(db);
  else
    values.clear();
  return out;
}

StoreDb::~StoreDb() {
  for (sqlite3_stmt* s : {begin_, commit_, rollback_, upsert_, wipe_}) sqlite3_finalize(s);
  // Closing the last connection checkpoints the log into the main file.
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
  if (has_table(rc)) return read_values(values, error);
  if (rc == SQLITE_DONE) return Status::Ok;  // a new file, or one of ours never written
  error = last_error();
  return classify(rc);
}

// True when the values table exists; otherwise `rc` tells a new, empty file
// (SQLITE_DONE) from an error.
bool StoreDb::has_table(int& rc) {
  Query q;
  rc = sqlite3_prepare_v2(db_, "SELECT 1 FROM sqlite_master WHERE type = 'table' AND name = 'kv'",
                          -1, &q.statement, nullptr);
  if (rc == SQLITE_OK) rc = sqlite3_step(q.statement);
  return rc == SQLITE_ROW;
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

bool StoreDb::configure(std::string& error) {
  Query mode;
  if (sqlite3_prepare_v2(db_, "PRAGMA journal_mode = WAL", -1, &mode.statement, nullptr) !=
          SQLITE_OK ||
      sqlite3_step(mode.statement) != SQLITE_ROW) {
    error = last_error();
    return false;
  }
  std::string journal = column_text(mode.statement, 0);
  if (journal != "wal")
    Log::warning("store: the file system refuses WAL mode; using journal mode \"{}\"", journal);
  if (sqlite3_exec(db_, "PRAGMA synchronous = NORMAL", nullptr, nullptr, nullptr) != SQLITE_OK ||
      sqlite3_exec(db_, SCHEMA, nullptr, nullptr, nullptr) != SQLITE_OK) {
    error = last_error();
    return false;
  }
  return true;
}

bool StoreDb::prepare_statements(std::string& error) {
  bool ok = prepare(db_, "BEGIN IMMEDIATE", begin_) && prepare(db_, "COMMIT", commit_) &&
            prepare(db_, "ROLLBACK", rollback_) && prepare(db_, UPSERT, upsert_) &&
            prepare(db_, "DELETE FROM kv", wipe_);
  if (!ok) error = last_error();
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
    if (it == values.end()) continue;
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
