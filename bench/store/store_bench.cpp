// A flush of ten changed keys (what one save of the player's progress
// writes), beside the same ten upserts done straight on SQLite with the same
// journal and sync settings, to show what the store's bookkeeping costs.
#include <benchmark/benchmark.h>
#include <sqlite3.h>
#include <stdlib.h>

#include <array>
#include <cstdlib>
#include <filesystem>
#include <string>

#include "platform/store/store.hpp"

namespace fs = std::filesystem;

namespace wh {
namespace {

// Times the same write along two paths, each on a database file in its own TempDir. One sets the
// keys on a Store and flushes it; the other runs a prepared upsert per key between BEGIN IMMEDIATE
// and COMMIT. Both raise the value on each iteration, so each pass has ten real changes to write
// rather than values already there.
const std::array<std::string, 10> KEYS = {
    "level",   "curtourlevel", "levelUnlock",  "score",        "rateUs",
    "control", "mode",         "sword1Unlock", "sword2Unlock", "quality"};

// A fresh directory for one benchmark's file, removed afterwards.
class TempDir {
 public:
  TempDir() {
    std::string pattern = (fs::temp_directory_path() / "wh-store-bench-XXXXXX").string();
    // mkdtemp writes the chosen name over the X's in place, so it needs the string's own writable
    // buffer.
    if (!mkdtemp(pattern.data())) std::abort();
    dir_ = pattern;
  }
  ~TempDir() {
    // With an error_code, a failed removal is dropped instead of thrown out of the destructor.
    std::error_code ec;
    fs::remove_all(dir_, ec);
  }
  fs::path file(const char* name) const { return dir_ / name; }

 private:
  fs::path dir_;
};

void store_flush_10_keys(benchmark::State& state) {
  // Declared before the store, so destroyed after it: the database is let go before its directory
  // is removed.
  TempDir dir;
  Store store(dir.file("store.sqlite"));
  int value = 0;
  for (auto _ : state) {
    ++value;
    for (const std::string& key : KEYS) store.set(key, value);
    if (!store.flush()) state.SkipWithError("flush failed");
  }
}
BENCHMARK(store_flush_10_keys)->Name("store_flush_10_keys")->Unit(benchmark::kMicrosecond);

void exec(sqlite3* db, const char* sql) {
  if (sqlite3_exec(db, sql, nullptr, nullptr, nullptr) != SQLITE_OK) std::abort();
}

sqlite3_stmt* prepare(sqlite3* db, const char* sql) {
  sqlite3_stmt* statement = nullptr;
  if (sqlite3_prepare_v3(db, sql, -1, SQLITE_PREPARE_PERSISTENT, &statement, nullptr) != SQLITE_OK)
    std::abort();
  return statement;
}

bool step_and_reset(sqlite3_stmt* statement) {
  bool done = sqlite3_step(statement) == SQLITE_DONE;
  // The reset comes after a failed step too, so the statement can run again; it leaves the
  // bindings in place.
  sqlite3_reset(statement);
  return done;
}

void store_flush_10_keys_raw_sqlite(benchmark::State& state) {
  TempDir dir;
  sqlite3* db = nullptr;
  if (sqlite3_open(dir.file("raw.sqlite").c_str(), &db) != SQLITE_OK) std::abort();
  exec(db, "PRAGMA journal_mode = DELETE");
  exec(db, "PRAGMA synchronous = FULL");
  exec(db, "CREATE TABLE kv (key TEXT PRIMARY KEY NOT NULL, value INTEGER NOT NULL) WITHOUT ROWID");
  sqlite3_stmt* begin = prepare(db, "BEGIN IMMEDIATE");
  sqlite3_stmt* commit = prepare(db, "COMMIT");
  sqlite3_stmt* upsert = prepare(db,
                                 "INSERT INTO kv (key, value) VALUES (?1, ?2) "
                                 "ON CONFLICT (key) DO UPDATE SET value = excluded.value");
  int value = 0;
  for (auto _ : state) {
    ++value;
    bool ok = step_and_reset(begin);
    for (const std::string& key : KEYS) {
      // SQLITE_STATIC makes SQLite keep the pointer without copying, which holds because KEYS
      // outlives the statement.
      sqlite3_bind_text(upsert, 1, key.data(), int(key.size()), SQLITE_STATIC);
      sqlite3_bind_int(upsert, 2, value);
      // The step stands left of &&, so a failed upsert does not keep later keys from running.
      ok = step_and_reset(upsert) && ok;
    }
    if (!(step_and_reset(commit) && ok)) state.SkipWithError("transaction failed");
  }
  // sqlite3_close refuses a connection that still has statements, so they are finalized first.
  for (sqlite3_stmt* s : {begin, commit, upsert}) sqlite3_finalize(s);
  sqlite3_close(db);
}
BENCHMARK(store_flush_10_keys_raw_sqlite)
    ->Name("store_flush_10_keys_raw_sqlite")
    ->Unit(benchmark::kMicrosecond);

}  // namespace
}  // namespace wh
