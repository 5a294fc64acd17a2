// The store file's data version: a file saved before the version was kept is
// read and upgraded; one saved by a newer version is read and never touched.
#include <gtest/gtest.h>
#include <sqlite3.h>

#include "platform/core/log.hpp"
#include "platform/store/store.hpp"
#include "store_fixture.hpp"

namespace fs = std::filesystem;

namespace wh::test {
namespace {

// Runs one or more statements on the file, creating it if absent, and closes the connection before
// a Store opens the same path.
void run_sql(const fs::path& file, const char* sql) {
  sqlite3* db = nullptr;
  ASSERT_EQ(sqlite3_open(file.c_str(), &db), SQLITE_OK);
  EXPECT_EQ(sqlite3_exec(db, sql, nullptr, nullptr, nullptr), SQLITE_OK) << sqlite3_errmsg(db);
  sqlite3_close(db);
}

// Asks SQLite directly, without the store's code, and read-only so that the question cannot create
// or alter the file. Gives 0 for a file whose version was never set and -1 when a step fails.
int user_version(const fs::path& file) {
  sqlite3* db = nullptr;
  sqlite3_stmt* q = nullptr;
  int v = -1;
  if (sqlite3_open_v2(file.c_str(), &db, SQLITE_OPEN_READONLY, nullptr) == SQLITE_OK &&
      sqlite3_prepare_v2(db, "PRAGMA user_version", -1, &q, nullptr) == SQLITE_OK &&
      sqlite3_step(q) == SQLITE_ROW)
    v = sqlite3_column_int(q, 0);
  // The statement goes first, as sqlite3_close refuses while one is open. Both calls accept null,
  // so the failure paths need no branch.
  sqlite3_finalize(q);
  sqlite3_close(db);
  return v;
}

// A file as the store wrote it before it kept a version.
constexpr const char* UNVERSIONED =
    "CREATE TABLE kv (key TEXT PRIMARY KEY NOT NULL, value INTEGER NOT NULL) WITHOUT ROWID;"
    "INSERT INTO kv VALUES ('Level', 4), ('Sound', 0);";

using StoreVersionTest = StoreFixture;

TEST_F(StoreVersionTest, ANewStoreCarriesTheCurrentVersion) {
  {
    Store store(path_);
    store.set("Level", 1);
  }
  EXPECT_EQ(user_version(path_), 1);
}

TEST_F(StoreVersionTest, AStoreFromBeforeTheVersionIsReadAndUpgraded) {
  run_sql(path_, UNVERSIONED);
  ASSERT_EQ(user_version(path_), 0);
  {
    Store store(path_);
    EXPECT_FALSE(store.written_by_newer());
    EXPECT_EQ(store.get("Level"), 4);
    // The default of 1 differs from the saved 0, so a lost row would show.
    EXPECT_EQ(store.get("Sound", 1), 0);
    store.set("Level", 5);
  }
  EXPECT_EQ(user_version(path_), 1);
  Store again(path_);
  EXPECT_EQ(again.get("Level"), 5);
  EXPECT_EQ(again.get("Sound", 1), 0);
}

TEST_F(StoreVersionTest, AStoreFromANewerVersionIsReadLeftUntouchedAndTheLogSaysSo) {
  run_sql(path_, UNVERSIONED);
  // Same tables as before, with only the version raised above the current 1.
  run_sql(path_, "PRAGMA user_version = 7");
  const std::string before = read_file(path_);
  Log::clear_capture();
  {
    Store store(path_);
    EXPECT_TRUE(store.written_by_newer());
    EXPECT_EQ(store.get("Level"), 4) << "its values are read";
    store.set("Level", 9);
    EXPECT_EQ(store.get("Level"), 9) << "changes are kept in memory";
    EXPECT_FALSE(store.flush());
  }
  EXPECT_TRUE(Log::contains(LogLevel::Error, "saved by a newer version of the game"));
  EXPECT_TRUE(Log::contains(LogLevel::Error, "data version 7"));
  // The Store has been destroyed by now, so this covers a write at closing as well as the refused
  // flush.
  EXPECT_EQ(read_file(path_), before) << "the file must keep every byte";
  EXPECT_TRUE(set_aside_files().empty());
  EXPECT_EQ(Store(path_).get("Level"), 4);
}

}  // namespace
}  // namespace wh::test
