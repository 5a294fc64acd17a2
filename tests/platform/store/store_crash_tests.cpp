// The store under crashes and a full disk, each played by a forked child.
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/resource.h>
#include <sys/wait.h>

#include <chrono>
#include <random>
#include <thread>

#include "child_process.hpp"
#include "platform/core/log.hpp"
#include "platform/store/store.hpp"
#include "store_fixture.hpp"

namespace fs = std::filesystem;

namespace wh::test {
namespace {

using StoreCrashTest = StoreFixture;

// Only SIGKILL counts, so a child that crashed or exited by itself does not pass for one killed on
// purpose.
bool killed(int status) {
  return WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL;
}

// SQLite adds the suffix to the whole name: store.sqlite has its rollback journal in
// store.sqlite-journal.
fs::path journal_of(const fs::path& file) {
  return fs::path(file.string() + "-journal");
}

// Child side of a check: a failure travels to the parent as a line.
void check(ChildProcess& child, bool ok, std::string_view what) {
  if (!ok) child.send("FAIL " + std::string(what));
}

TEST_F(StoreCrashTest, KillBetweenSetAndFlushKeepsTheLastFlushedValue) {
  {
    // This store is closed before the fork, because an SQLite connection must not be carried into
    // a child process.
    Store store(path_);
    store.set("level", 1);
    ASSERT_TRUE(store.flush());
  }
  ChildProcess child([&](ChildProcess& c) {
    Store store(path_);
    store.set("level", 2);
    check(c, store.flush(), "flush");
    store.set("level", 3);
    store.set("unflushed", 9);
    c.send("ready");
    // SIGKILL ends the child at once, so no destructor gets a chance to write the values still
    // pending.
    raise(SIGKILL);
  });
  EXPECT_EQ(child.receive_all(), "ready\n");
  int status = child.wait();
  ASSERT_TRUE(killed(status)) << describe_status(status);
  EXPECT_FALSE(fs::exists(journal_of(path_))) << "a completed flush leaves no journal to undo";

  Log::clear_capture();
  Store after(path_);
  EXPECT_EQ(after.get("level"), 2);
  EXPECT_FALSE(after.has("unflushed"));
  EXPECT_FALSE(Log::contains("cannot be read"));
  EXPECT_TRUE(set_aside_files().empty());
}

TEST_F(StoreCrashTest, KillDuringAStreamOfFlushesLeavesTheLastOrNextFlush) {
  const std::vector<std::string> keys = {"level", "levelUnlock", "score", "mode", "quality"};
  // The fixed seed repeats the same flush counts and delays in every run, though the exact point
  // of the kill still varies.
  std::mt19937 random(99);
  for (int round = 0; round < 8; ++round) {
    SCOPED_TRACE("round " + std::to_string(round));
    int flushes_before_kill = std::uniform_int_distribution(1, 150)(random);
    int delay_us = std::uniform_int_distribution(0, 300)(random);
    ChildProcess child([&](ChildProcess& c) {
      Store store(path_);
      // Counting goes on from the stored value, so each later round opens the file that the kill
      // before it left behind.
      for (int i = store.get("level") + 1;; ++i) {
        // All keys get the same number, so a flush applied only in part would show as a mix of two
        // numbers.
        for (const std::string& k : keys) store.set(k, i);
        c.send(store.flush() ? std::to_string(i) : "FAIL flush");
      }
    });
    int reported = -1;  // the last value the child saw flushed
    for (int n = 0; n < flushes_before_kill; ++n) {
      std::optional<std::string> line = child.receive();
      ASSERT_TRUE(line && !line->starts_with("FAIL")) << line.value_or("child ended");
      reported = std::stoi(*line);
    }
    // The short delay moves the kill to different points within the child's next flushes.
    std::this_thread::sleep_for(std::chrono::microseconds(delay_us));
    child.kill_now();
    // Lines sent before the kill stay in the pipe, so they are read after the wait to find the
    // last value reported.
    int status = child.wait();
    while (std::optional<std::string> line = child.receive()) reported = std::stoi(*line);
    ASSERT_TRUE(killed(status)) << describe_status(status);

    Log::clear_capture();
    Store after(path_);
    int value = after.get("level");
    // The child may die after a flush but before its report: with 41 reported, the file may
    // already hold 42. It cannot hold 43, because the child sends 42 before it starts on 43.
    EXPECT_TRUE(value == reported || value == reported + 1)
        << "found " << value << ", last flush reported " << reported;
    for (const std::string& k : keys) EXPECT_EQ(after.get(k), value) << "a flush is all or nothing";
    EXPECT_FALSE(Log::contains("cannot be read"));
  }
  EXPECT_TRUE(set_aside_files().empty());
}

// The child lowers its file-size limit so that the flush runs out of room,
// then either raises it again and flushes once more, or exits with the
// changes unwritten.
void fill_disk_and_flush(ChildProcess& c, const fs::path& file, bool raise_limit_after) {
  signal(SIGXFSZ, SIG_IGN);  // a write past the limit fails instead of killing
  Log::clear_capture();
  Store store(file);
  for (int i = 0; i < 500; ++i) store.set("big-" + std::to_string(i), i);
  store.set("level", 10);

  rlimit limit{};
  getrlimit(RLIMIT_FSIZE, &limit);
  rlimit small = limit;
  // Only the soft limit is lowered. The hard limit stays, so the process may raise the soft one
  // again later.
  small.rlim_cur = 4096;
  check(c, setrlimit(RLIMIT_FSIZE, &small) == 0, "lower the file-size limit");
  check(c, !store.flush(), "flush on a full disk reports failure");
  check(c, Log::contains(LogLevel::Error, "flush of"), "the failure is logged");
  check(c, store.get("level") == 10 && store.get("big-499") == 499, "values stay in memory");
  check(c, store.has_pending(), "changes stay pending");
  {
    // A second store reads the file itself, while the first one still holds the new values in
    // memory.
    Store reader(file);
    check(c, reader.get("level") == 1 && !reader.has("big-0"), "file keeps its last good state");
  }
  if (raise_limit_after) {
    check(c, setrlimit(RLIMIT_FSIZE, &limit) == 0, "raise the file-size limit");
    check(c, store.flush(), "a later flush succeeds");
    check(c, !store.has_pending(), "nothing pending after it");
  }
  // The file-size limit does not apply to the pipe, so this line gets through in both cases. When
  // the limit was not raised it still holds as the store is destroyed, so the parent must find the
  // old value.
  c.send("done");
}

TEST_F(StoreCrashTest, FullDiskDuringFlushKeepsValuesForALaterFlush) {
  for (bool raise_limit_after : {true, false}) {
    SCOPED_TRACE(raise_limit_after ? "room again later" : "exit with the disk still full");
    fs::path file = dir_ / (raise_limit_after ? "later.sqlite" : "full.sqlite");
    {
      Store store(file);
      store.set("level", 1);
      ASSERT_TRUE(store.flush());
    }
    ChildProcess child([&](ChildProcess& c) { fill_disk_and_flush(c, file, raise_limit_after); });
    // Failed checks arrive as lines of their own, so exactly this text means that none failed.
    EXPECT_EQ(child.receive_all(), "done\n");
    int status = child.wait();
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << describe_status(status);

    Log::clear_capture();
    Store after(file);
    EXPECT_FALSE(Log::contains("cannot be read"));
    EXPECT_EQ(after.get("level"), raise_limit_after ? 10 : 1);
    // The default of -1 tells a missing key from a stored value, as the keys were set to 0 and up.
    EXPECT_EQ(after.get("big-499", -1), raise_limit_after ? 499 : -1);
  }
  EXPECT_TRUE(set_aside_files().empty());
}

}  // namespace
}  // namespace wh::test
