// What the store does with things in its file's place that it can never write.
#include <gtest/gtest.h>
#include <sqlite3.h>
#include <sys/stat.h>

#include <functional>

#include "platform/core/log.hpp"
#include "platform/store/store.hpp"
#include "store_fixture.hpp"

namespace fs = std::filesystem;

namespace wh::test {
namespace {

// Builds a file with SQLite directly, without the store's own code. A failed open returns from
// this helper only, and the calling test goes on.
void run_sql(const fs::path& file, const char* sql) {
  sqlite3* db = nullptr;
  ASSERT_EQ(sqlite3_open(file.c_str(), &db), SQLITE_OK);
  EXPECT_EQ(sqlite3_exec(db, sql, nullptr, nullptr, nullptr), SQLITE_OK) << sqlite3_errmsg(db);
  sqlite3_close(db);
}

// One thing that can stand in the store file's place. The name becomes part of the test's name, so
// it must be unique and use only letters and digits.
struct Occupant {
  const char* name;
  std::function<void(const fs::path&)> make;
  fs::file_type kind;  // what the thing set aside is, not following links
};

using StoreFileKindTest = StoreFixture;

class UnwritableStore : public StoreFixture, public ::testing::WithParamInterface<Occupant> {};

TEST_P(UnwritableStore, IsSetAsideAndANewStoreTakesWrites) {
  const Occupant& occupant = GetParam();
  occupant.make(path_);
  {
    Store store(path_);
    std::vector<fs::path> aside = set_aside_files();
    ASSERT_EQ(aside.size(), 1u);
    // The status is taken without following links. Otherwise the dangling link would count as not
    // found instead of as a link.
    EXPECT_EQ(fs::symlink_status(aside[0]).type(), occupant.kind) << "kept as it was";
    EXPECT_TRUE(Log::contains(LogLevel::Warning, "cannot be read as a store"));
    EXPECT_TRUE(Log::contains(LogLevel::Warning, aside[0].string()));
    store.set("level", 4);
    EXPECT_TRUE(store.flush());
  }
  Log::clear_capture();
  // Opening the path again shows that the new store reached the disk and is accepted without
  // another complaint.
  Store again(path_);
  EXPECT_EQ(again.get("level"), 4);
  EXPECT_FALSE(Log::contains("cannot"));
  EXPECT_TRUE(fs::is_regular_file(fs::symlink_status(path_)));
}

INSTANTIATE_TEST_SUITE_P(
    Occupants, UnwritableStore,
    ::testing::Values(
        Occupant{"TableIsAView",
                 [](const fs::path& f) {
                   // A view can be read like a table, but SQLite refuses inserts into it, so a
                   // successful read alone would not show the problem.
                   run_sql(f,
                           "CREATE TABLE t (key TEXT, value INTEGER); INSERT INTO t VALUES "
                           "('level', 3); CREATE VIEW kv AS SELECT key, value FROM t");
                 },
                 fs::file_type::regular},
        Occupant{"TableWithoutItsKey",
                 [](const fs::path& f) {
                   // This table can be read as well, but without a primary key nothing stops a
                   // second row for the same key.
                   run_sql(f,
                           "CREATE TABLE kv (key TEXT, value INTEGER NOT NULL); INSERT INTO kv "
                           "VALUES ('level', 3)");
                 },
                 fs::file_type::regular},
        Occupant{"Directory", [](const fs::path& f) { fs::create_directory(f); },
                 fs::file_type::directory},
        Occupant{"Fifo", [](const fs::path& f) { ASSERT_EQ(mkfifo(f.c_str(), 0600), 0); },
                 fs::file_type::fifo},
        Occupant{"DanglingLink",
                 [](const fs::path& f) {
                   // The directory "gone" does not exist, so opening through the link cannot
                   // create the target file.
                   fs::create_symlink(f.parent_path() / "gone" / "store.sqlite", f);
                 },
                 fs::file_type::symlink}),
    [](const ::testing::TestParamInfo<Occupant>& info) { return std::string(info.param.name); });

TEST_F(StoreFileKindTest, ALinkToAGoodStoreIsFollowed) {
  fs::path real = dir_ / "real.sqlite";
  {
    Store store(real);
    // There is no flush here. The 6 read below shows that the store writes its pending values when
    // it is destroyed.
    store.set("level", 6);
  }
  fs::create_symlink(real, path_);
  {
    Store store(path_);
    EXPECT_EQ(store.get("level"), 6);
    store.set("level", 7);
    EXPECT_TRUE(store.flush());
  }
  EXPECT_TRUE(set_aside_files().empty());
  // Read under the real name: had the store replaced the link with a file of its own, this one
  // would still hold 6.
  EXPECT_EQ(Store(real).get("level"), 7);
}

// No WAL mode: its index is a memory-mapped file whose pages a full disk
// cannot back (a write there is SIGBUS, not an error). A store of an earlier
// version in WAL mode is turned back when it is opened.
TEST_F(StoreFileKindTest, TheStoreMapsNoIndexFileIntoMemory) {
  // WAL mode is recorded in the database file, so it outlasts this connection. Closing the last
  // connection normally removes the -wal and -shm files, so any found below would be the store's
  // own.
  run_sql(path_,
          "PRAGMA journal_mode = WAL; CREATE TABLE kv (key TEXT PRIMARY KEY NOT NULL, "
          "value INTEGER NOT NULL) WITHOUT ROWID; INSERT INTO kv VALUES ('level', 3)");
  Store store(path_);
  EXPECT_EQ(store.get("level"), 3);
  store.set("level", 4);
  ASSERT_TRUE(store.flush());
  // Checked while the store is still open, because SQLite can delete both files on the last close
  // and their absence would then prove nothing.
  EXPECT_FALSE(fs::exists(path_.string() + "-shm"));
  EXPECT_FALSE(fs::exists(path_.string() + "-wal"));
  EXPECT_EQ(Store(path_).get("level"), 4) << "a second reader shares the file";
}

}  // namespace
}  // namespace wh::test
