/*
 * Stores analytics events as rows of an SQLite table and reads them back. Opening builds a
 * connection in a local Db and moves it to db_ only when all steps have succeeded, so a null db_
 * means there is no usable table. append cleans the texts, turns the parameters into JSON and runs
 * one prepared insert, first trying to open the file again if an earlier attempt failed. read_all
 * makes the opposite trip and treats the stored content as untrusted, since another program may
 * have written it.
 */
#include "platform/services/analytics_store.hpp"

#include <sqlite3.h>

#include <chrono>
#include <cmath>
#include <ctime>
#include <nlohmann/json.hpp>
#include <system_error>

#include "platform/core/log.hpp"
#include "platform/services/analytics_text.hpp"

namespace wh {
namespace {

// IF NOT EXISTS leaves an existing events table as it is, even one with other columns; preparing
// the other two statements finds that out. AUTOINCREMENT does not reuse ids, so ordering by id is
// insertion order.
constexpr const char* CREATE_SQL =
    "CREATE TABLE IF NOT EXISTS events ("
    " id INTEGER PRIMARY KEY AUTOINCREMENT,"
    " time TEXT NOT NULL,"
    " event TEXT NOT NULL,"
    " parameters TEXT NOT NULL)";
constexpr const char* INSERT_SQL =
    "INSERT INTO events (time, event, parameters) VALUES (?1, ?2, ?3)";
// read_all fetches the columns by position, 0 to 3, so their order here must match it.
constexpr const char* SELECT_SQL = "SELECT id, time, event, parameters FROM events ORDER BY id";

struct Statement {
  sqlite3_stmt* s = nullptr;
  ~Statement() { sqlite3_finalize(s); }
};

// Parameter texts longer than this are not read back as parameters.
constexpr std::size_t MAX_PARAMETERS_TEXT = 64 * 1024;

// Returns false with `problem` set, and `out` may then be partly filled. Names are cleaned and cut
// first, so two long names that agree in their first 100 bytes share one key and the later one in
// map order wins.
bool to_json(const AnalyticsParams& params, nlohmann::json& out, std::string& problem) {
  out = nlohmann::json::object();
  if (params.size() > ANALYTICS_MAX_PARAMS) {
    problem = fmt::format("{} parameters, more than {}", params.size(), ANALYTICS_MAX_PARAMS);
    return false;
  }
  for (const auto& [raw_name, value] : params) {
    const std::string name = valid_utf8(raw_name, ANALYTICS_NAME_BYTES);
    if (const int* i = std::get_if<int>(&value)) {
      out[name] = *i;
    } else if (const float* f = std::get_if<float>(&value)) {
      // JSON has no NaN or infinity; the library would write null and the value would be lost
      // unnoticed.
      if (!std::isfinite(*f)) {
        problem = fmt::format("parameter \"{}\" is not a finite number", name);
        return false;
      }
      // The shortest text that reads back as the same float, so 0.1f is stored as 0.1.
      out[name] = std::stod(fmt::format("{}", *f));
    } else {
      out[name] = valid_utf8(std::get<std::string>(value), ANALYTICS_TEXT_BYTES);
    }
  }
  return true;
}

// An integer outside the int range becomes a float: 7 stays an int, 3000000000 does not. Values
// the variant has no type for, such as true, null or a nested array, are kept as their JSON text.
AnalyticsValue from_json(const nlohmann::json& v) {
  if (v.is_number_integer()) {
    const auto n = v.get<long long>();
    if (n >= INT32_MIN && n <= INT32_MAX) return int(n);
    return float(n);
  }
  if (v.is_number()) return v.get<float>();
  if (v.is_string()) return v.get<std::string>();
  return v.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace);
}

// The stored parameters; text that is too large, too deeply nested or not a
// JSON object reads as no parameters.
AnalyticsParams params_from_text(std::string_view text) {
  AnalyticsParams out;
  // Checked on the raw text, before a parse tree is built and before from_json dumps nested
  // values. The outer object counts as depth 1, so 16 levels pass and 17 do not.
  if (text.size() > MAX_PARAMETERS_TEXT ||
      json_depth(text, ANALYTICS_MAX_DEPTH) > ANALYTICS_MAX_DEPTH)
    return out;
  // With exceptions off, malformed text gives a discarded value, which is not an object and so
  // takes the same exit as an array or a bare number.
  nlohmann::json j = nlohmann::json::parse(text, nullptr, false);
  if (!j.is_object()) return out;
  for (auto it = j.begin(); it != j.end(); ++it) out[it.key()] = from_json(it.value());
  return out;
}

std::string column_text(sqlite3_stmt* s, int col) {
  // The text must be fetched before its size, because this call may convert the value and change
  // its byte count. SQL NULL gives a null pointer and reads as an empty string.
  const unsigned char* t = sqlite3_column_text(s, col);
  return t ? std::string(reinterpret_cast<const char*>(t), size_t(sqlite3_column_bytes(s, col)))
           : std::string();
}

}  // namespace

struct AnalyticsStore::Db {
  sqlite3* db = nullptr;
  Statement insert;
  ~Db() {
    // Done by hand because members are destroyed only after this body: sqlite3_close refuses a
    // connection that still has a prepared statement. Clearing the pointer makes the member's own
    // finalize a no-op.
    sqlite3_finalize(insert.s);
    insert.s = nullptr;
    sqlite3_close(db);
  }
  int exec_rc(const char* sql) { return sqlite3_exec(db, sql, nullptr, nullptr, nullptr); }
  // SQLITE_OK once the file keeps a rollback journal (a file of an earlier
  // version in WAL mode is turned back).
  int journal_mode_delete() {
    Statement mode;
    int rc = sqlite3_prepare_v2(db, "PRAGMA journal_mode=DELETE", -1, &mode.s, nullptr);
    if (rc == SQLITE_OK) rc = sqlite3_step(mode.s);
    if (rc != SQLITE_ROW) return rc;
    const unsigned char* text = sqlite3_column_text(mode.s, 0);
    const std::string_view journal = text ? reinterpret_cast<const char*>(text) : "";
    // An in-memory database reports "memory". Any other mode counts as busy, which open_read_write
    // treats as a passing failure, so the file is not moved away.
    return journal == "delete" || journal == "memory" ? SQLITE_OK : SQLITE_BUSY;
  }
  // SQLite leaves the handle null only when it cannot allocate it.
  std::string message() const { return db ? sqlite3_errmsg(db) : "out of memory"; }
};

AnalyticsStore::AnalyticsStore(std::filesystem::path file, Mode mode) : path_(std::move(file)) {
  if (mode == Mode::ReadOnly) {
    open_read_only();
    return;
  }
  open_or_set_aside();
}

AnalyticsStore::~AnalyticsStore() = default;

bool AnalyticsStore::ok() const {
  return db_ != nullptr;
}

// Runs from the constructor and again from append while no table is open. There is at most one
// second attempt, after a successful rename, so a file that keeps failing cannot cause a loop.
void AnalyticsStore::open_or_set_aside() {
  Opening result = open_read_write();
  if (result == Opening::Open) {
    if (open_failure_logged_) Log::info("analytics: {} is open again", path_.string());
    open_failure_logged_ = false;
    return;
  }
  if (result == Opening::NotAnEventFile) {
    Log::warning("analytics: {} cannot be read as an event table ({})", path_.string(), error_);
    if (set_aside()) result = open_read_write();
  }
  if (result != Opening::Open && !open_failure_logged_) {
    // A full disk, a read-only folder or a lock: the file is fine, so it is
    // left alone and opened again with a later event.
    Log::error("analytics: cannot open {}: {}; events are not stored until it can be opened",
               path_.string(), error_);
    open_failure_logged_ = true;
  }
}

AnalyticsStore::Opening AnalyticsStore::open_read_write() {
  auto db = std::make_unique<Db>();
  const std::string name = path_.empty() ? std::string(":memory:") : path_.string();
  if (!path_.empty()) {
    std::error_code ec;
    const auto kind = std::filesystem::status(path_, ec).type();
    // A missing file passes, since SQLite creates it. A directory, or a path whose status cannot
    // be read, ends as Failed and is therefore never renamed.
    if (kind != std::filesystem::file_type::not_found &&
        kind != std::filesystem::file_type::regular) {
      error_ = "something else than a file is in its place";
      return Opening::Failed;
    }
  }
  int rc =
      sqlite3_open_v2(name.c_str(), &db->db, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr);
  // A rollback journal: WAL mode maps an index file into memory, and a page
  // of it that a full disk cannot back kills the program with SIGBUS.
  if (rc == SQLITE_OK) rc = db->journal_mode_delete();
  if (rc == SQLITE_OK) rc = db->exec_rc("PRAGMA synchronous=FULL");
  if (rc == SQLITE_OK) rc = db->exec_rc(CREATE_SQL);
  // Preparing the select checks the table's columns without reading a row. Declared after `db`,
  // the probe is finalized before a failed connection closes.
  Statement probe;
  if (rc == SQLITE_OK) rc = sqlite3_prepare_v2(db->db, SELECT_SQL, -1, &probe.s, nullptr);
  if (rc == SQLITE_OK) rc = sqlite3_prepare_v2(db->db, INSERT_SQL, -1, &db->insert.s, nullptr);
  if (rc != SQLITE_OK) {
    error_ = db->message();
    // The low byte of an extended result code is its primary code: 266, a read error, gives 10,
    // SQLITE_IOERR, and counts as Failed.
    const int primary = rc & 0xff;
    // Damaged or foreign content, or an events table of other columns.
    const bool foreign = primary == SQLITE_NOTADB || primary == SQLITE_CORRUPT ||
                         (primary == SQLITE_ERROR && !path_.empty());
    return foreign ? Opening::NotAnEventFile : Opening::Failed;
  }
  // From here on, a statement that meets another connection's lock waits up to 1000 ms before it
  // fails.
  sqlite3_busy_timeout(db->db, 1000);
  db_ = std::move(db);
  error_.clear();
  return Opening::Open;
}

bool AnalyticsStore::open_read_only() {
  std::error_code ec;
  if (!std::filesystem::exists(path_, ec)) {
    error_ = "no analytics file at " + path_.string();
    return false;
  }
  auto db = std::make_unique<Db>();
  Statement probe;
  // Opening alone may succeed on a file that is no database; preparing the select makes SQLite
  // read the schema and notice.
  if (sqlite3_open_v2(path_.string().c_str(), &db->db, SQLITE_OPEN_READONLY, nullptr) !=
          SQLITE_OK ||
      sqlite3_prepare_v2(db->db, SELECT_SQL, -1, &probe.s, nullptr) != SQLITE_OK) {
    error_ = fmt::format("{} cannot be read as an event table ({})", path_.string(), db->message());
    return false;
  }
  sqlite3_busy_timeout(db->db, 1000);
  db_ = std::move(db);
  return true;
}

bool AnalyticsStore::set_aside() {
  namespace fs = std::filesystem;
  const std::string stamp = now_text().substr(0, 19);  // "2024-05-01T12:00:00"
  fs::path target;
  // Looks for a free name, because a rename can replace an existing file. A second file set aside
  // within the same second ends in "-1", the next in "-2".
  for (int n = 0;; ++n) {
    target = path_;
    target += ".unreadable-" + stamp + (n ? "-" + std::to_string(n) : "");
    std::error_code ec;
    if (!fs::exists(target, ec)) break;
  }
  std::error_code ec;
  fs::rename(path_, target, ec);
  if (ec) {
    Log::error("analytics: cannot move {} aside: {}", path_.string(), ec.message());
    return false;
  }
  // The journal files belong to the old file; a new table must not pick them up.
  for (const char* suffix : {"-wal", "-shm", "-journal"}) {
    fs::path side = path_;
    side += suffix;
    // SQLite derives these names from the database's name, so they follow the kept file under its
    // new one.
    fs::path side_target = target;
    side_target += suffix;
    if (fs::exists(side, ec)) fs::rename(side, side_target, ec);
  }
  Log::warning("analytics: the old event file was kept as {}", target.string());
  return true;
}

bool AnalyticsStore::append(std::string_view raw_time, std::string_view raw_event,
                            const AnalyticsParams& params) {
  const std::string time = valid_utf8(raw_time, ANALYTICS_NAME_BYTES);
  const std::string event = valid_utf8(raw_event, ANALYTICS_NAME_BYTES);
  nlohmann::json j;
  std::string problem;
  // Parameters are checked before any attempt to open, so a refused event does not touch the file.
  if (!to_json(params, j, problem)) {
    Log::error("analytics: event \"{}\" not stored: {}", event, problem);
    return false;
  }
  // An empty path means an in-memory table, which is not retried.
  if (!db_ && !path_.empty()) open_or_set_aside();
  if (!db_) {
    Log::error("analytics: event \"{}\" not stored: no event table", event);
    return false;
  }
  const std::string text = j.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace);
  sqlite3_stmt* s = db_->insert.s;
  // Parameters cannot be bound to a statement that has been stepped and not reset.
  sqlite3_reset(s);
  // SQLITE_TRANSIENT makes SQLite copy the bytes, so the statement never points into these local
  // strings.
  sqlite3_bind_text(s, 1, time.data(), int(time.size()), SQLITE_TRANSIENT);
  sqlite3_bind_text(s, 2, event.data(), int(event.size()), SQLITE_TRANSIENT);
  sqlite3_bind_text(s, 3, text.data(), int(text.size()), SQLITE_TRANSIENT);
  // No transaction is open, so this single step also commits the row.
  const int rc = sqlite3_step(s);
  sqlite3_reset(s);
  // Drops SQLite's copies of the texts, which would otherwise stay until the next event.
  sqlite3_clear_bindings(s);
  if (rc != SQLITE_DONE) {
    Log::error("analytics: event \"{}\" not stored: {}", event, db_->message());
    return false;
  }
  return true;
}

// After a failure partway, `out` still holds the rows read until then, so callers must look at the
// result.
bool AnalyticsStore::read_all(std::vector<AnalyticsEvent>& out) {
  out.clear();
  if (!db_) return false;
  Statement q;
  if (sqlite3_prepare_v2(db_->db, SELECT_SQL, -1, &q.s, nullptr) != SQLITE_OK) {
    error_ = db_->message();
    return false;
  }
  int rc;
  while ((rc = sqlite3_step(q.s)) == SQLITE_ROW) {
    AnalyticsEvent e;
    e.id = sqlite3_column_int64(q.s, 0);
    e.time = valid_utf8(column_text(q.s, 1));
    e.event = valid_utf8(column_text(q.s, 2));
    e.parameters = params_from_text(column_text(q.s, 3));
    out.push_back(std::move(e));
  }
  // The loop stops on any code but a row; only SQLITE_DONE means the table was read to its end.
  if (rc != SQLITE_DONE) {
    error_ = db_->message();
    return false;
  }
  return true;
}

std::string AnalyticsStore::now_text() {
  using namespace std::chrono;
  // Seconds and milliseconds come from this one reading, so they cannot disagree. 1714564800123 ms
  // gives "2024-05-01T12:00:00" and 123; a remainder of 7 is padded to "007".
  const auto now = system_clock::now();
  const std::time_t secs = system_clock::to_time_t(now);
  const auto ms = duration_cast<milliseconds>(now.time_since_epoch()).count() % 1000;
  std::tm tm{};
  gmtime_r(&secs, &tm);
  char buf[32];
  std::strftime(buf, sizeof buf, "%Y-%m-%dT%H:%M:%S", &tm);
  return fmt::format("{}.{:03}Z", buf, ms);
}

}  // namespace wh
