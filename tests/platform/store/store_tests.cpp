/*
 * Exercises the key-value store on real files: values are set, written by a flush or by closing
 * the store, and then read through a second Store on the same path, so that what is compared came
 * from disk and not from memory. Inner scopes destroy the first Store before the next one opens.
 * The later tests first put a damaged or foreign file at the path and expect it to be moved aside
 * unchanged, while a new store takes its place.
 */
#include "platform/store/store.hpp"

#include <gtest/gtest.h>
#include <sqlite3.h>

#include <climits>
#include <functional>
#include <random>

#include "platform/core/log.hpp"
#include "store_fixture.hpp"

namespace fs = std::filesystem;

namespace wh::test {
namespace {

using StoreTest = StoreFixture;

TEST_F(StoreTest, AbsentKeysReadAsTheDefaultAndSetIsSeenAtOnce) {
  Store store(path_);
  EXPECT_EQ(store.get("level"), 0);
  EXPECT_EQ(store.get("level", 7), 7);
  // Reading with a default of 7 must not store the 7: the key stays absent and nothing becomes
  // pending.
  EXPECT_FALSE(store.has("level"));
  EXPECT_FALSE(store.has_pending());
  EXPECT_TRUE(store.flush());

  store.set("level", 4);
  EXPECT_EQ(store.get("level", 7), 4);
  EXPECT_TRUE(store.has("level"));
  EXPECT_TRUE(store.has_pending());
  store.set("level", 0);
  EXPECT_EQ(store.get("level", 7), 0) << "a stored 0 is a value, not an absent key";
}

TEST_F(StoreTest, FlushedValuesAreReadBackByTheNextOpen) {
  fs::path nested = dir_ / "not" / "yet" / "there.sqlite";
  {
    Store store(nested);
    store.set("level", 3);
    store.set("low", INT_MIN);
    store.set("high", INT_MAX);
    store.set("", 12);
    // Pasted into SQL text, this key would end the string literal and drop the table; it must come
    // back below as an ordinary key.
    store.set("quote'; DROP TABLE kv; --", 5);
    EXPECT_TRUE(store.flush());
    EXPECT_FALSE(store.has_pending());
    // The row for this key already exists in the file, so the second flush has to replace it, not
    // add to it.
    store.set("level", 4);
    EXPECT_TRUE(store.flush());
  }
  Store again(nested);
  EXPECT_EQ(again.get("level"), 4);
  EXPECT_EQ(again.get("low"), INT_MIN);
  EXPECT_EQ(again.get("high"), INT_MAX);
  EXPECT_EQ(again.get("", -1), 12);
  EXPECT_EQ(again.get("quote'; DROP TABLE kv; --"), 5);
  EXPECT_FALSE(again.has_pending());
}

TEST_F(StoreTest, ClosingTheStoreWritesWhatIsPending) {
  {
    Store store(path_);
    store.set("tourlev0", 1);
  }
  // No flush was called, so the 1 can only have been written when the store closed.
  EXPECT_EQ(Store(path_).get("tourlev0"), 1);
}

TEST_F(StoreTest, DeleteAllEmptiesTheStoreAndTheFileAtTheNextFlush) {
  {
    Store store(path_);
    store.set("level", 3);
    store.set("GDPRPolicy", 1);
    ASSERT_TRUE(store.flush());

    store.delete_all();
    EXPECT_FALSE(store.has("level"));
    EXPECT_EQ(store.get("level", 9), 9);
    // The wipe is itself a pending change, since the file holds the old rows until the next flush.
    EXPECT_TRUE(store.has_pending());
    // The same value as before the wipe must still be written after it.
    store.set("level", 3);
    ASSERT_TRUE(store.flush());
  }
  Store again(path_);
  EXPECT_EQ(again.get("level"), 3);
  EXPECT_FALSE(again.has("GDPRPolicy"));

  // This time no value is set after the wipe, so the flush has only the deletion to write.
  again.delete_all();
  ASSERT_TRUE(again.flush());
  Store emptied(path_);
  EXPECT_FALSE(emptied.has("level"));
}

// Ways a store file can be found that it cannot be read as a store.
struct BadFile {
  const char* name;
  std::function<void(const fs::path&)> make;
  bool set_aside;  // false: SQLite reads it as a new, empty store
};

// GoogleTest finds this overload by argument-dependent lookup and prints the case's name instead
// of the raw bytes of the struct.
void PrintTo(const BadFile& bad, std::ostream* out) {
  *out << bad.name;
}

void write_store_of_many_keys(const fs::path& file) {
  Store store(file);
  for (int i = 0; i < 2000; ++i) store.set("key-" + std::to_string(i), i);
  ASSERT_TRUE(store.flush());
}

void make_truncated(const fs::path& file) {
  write_store_of_many_keys(file);
  // The 2000 rows span several database pages, so half the file lacks pages that its intact header
  // still counts.
  fs::resize_file(file, fs::file_size(file) / 2);
}

void make_header_cut_short(const fs::path& file) {
  write_store_of_many_keys(file);
  // An SQLite header takes 100 bytes, so 60 leave not even that whole.
  fs::resize_file(file, 60);
}

void make_random_bytes(const fs::path& file) {
  // The fixed seed gives the same bytes on each run, so a failure can be repeated.
  std::mt19937 random(1234);
  std::string bytes(16384, '\0');
  for (char& c : bytes) c = char(random());
  StoreFixture::write_file(file, bytes);
}

// A sound SQLite file that even has a table named kv, but with other columns, so opening the
// database alone does not show that it is no store.
void make_foreign_database(const fs::path& file) {
  sqlite3* db = nullptr;
  ASSERT_EQ(sqlite3_open(file.c_str(), &db), SQLITE_OK);
  EXPECT_EQ(
      sqlite3_exec(db, "CREATE TABLE kv (name TEXT, amount REAL); INSERT INTO kv VALUES ('a', 1.5)",
                   nullptr, nullptr, nullptr),
      SQLITE_OK);
  sqlite3_close(db);
}

// StoreFixture already derives from testing::Test, so only the parameter interface is added;
// TestWithParam would bring in a second Test base.
class UnreadableStore : public StoreFixture, public ::testing::WithParamInterface<BadFile> {};

TEST_P(UnreadableStore, IsSetAsideAndTheStoreStartsEmpty) {
  const BadFile& bad = GetParam();
  bad.make(path_);
  // Read before a Store opens the path, because opening may move the file away.
  std::string before = read_file(path_);
  Log::clear_capture();
  {
    Store store(path_);
    // The two cut files were made with this key in them, so finding it would mean that part of a
    // damaged file was taken over.
    EXPECT_FALSE(store.has("key-7"));
    std::vector<fs::path> aside = set_aside_files();
    if (bad.set_aside) {
      ASSERT_EQ(aside.size(), 1u);
      EXPECT_EQ(read_file(aside[0]), before) << "the old file must be kept as it was";
      EXPECT_TRUE(Log::contains(LogLevel::Warning, "cannot be read as a store"));
      EXPECT_TRUE(Log::contains(LogLevel::Warning, aside[0].string()));
    } else {
      EXPECT_TRUE(aside.empty());
      EXPECT_FALSE(Log::contains("cannot be read"));
    }
    store.set("fresh", 3);
    EXPECT_TRUE(store.flush());
  }
  // Drops the first opening's warning, so the check below sees only what the second opening logs.
  Log::clear_capture();
  Store again(path_);
  EXPECT_EQ(again.get("fresh"), 3);
  EXPECT_FALSE(Log::contains("cannot be read")) << "the new store must be readable";
  EXPECT_EQ(set_aside_files().size(), bad.set_aside ? 1u : 0u);
}

INSTANTIATE_TEST_SUITE_P(
    Files, UnreadableStore,
    ::testing::Values(BadFile{"ZeroLength",
                              [](const fs::path& f) { StoreFixture::write_file(f, ""); }, false},
                      BadFile{"Truncated", make_truncated, true},
                      BadFile{"HeaderCutShort", make_header_cut_short, true},
                      BadFile{"RandomBytes", make_random_bytes, true},
                      BadFile{"ForeignDatabase", make_foreign_database, true}),
    [](const ::testing::TestParamInfo<BadFile>& info) { return std::string(info.param.name); });

TEST_F(StoreTest, EveryFileSetAsideIsKept) {
  for (char fill : {'x', 'y', 'z'}) {
    // Replaces what the previous round's Store left at the path; that Store was destroyed at the
    // end of its round.
    write_file(path_, std::string(8192, fill));
    Store store(path_);
  }
  std::vector<fs::path> aside = set_aside_files();
  ASSERT_EQ(aside.size(), 3u);
  // Each file has its own fill letter, so three distinct contents prove that all three survived,
  // not just three names.
  std::set<std::string> contents;
  for (const fs::path& f : aside) contents.insert(read_file(f));
  EXPECT_EQ(contents.size(), 3u) << "a later file set aside must not replace an earlier one";
}

}  // namespace
}  // namespace wh::test
