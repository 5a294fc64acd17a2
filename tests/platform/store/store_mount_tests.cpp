// The store and analytics on a nearly full disk and in a read-only folder.
// Each case runs in a forked child with a mount namespace of its own, so its
// small file system and read-only mounts vanish with it; where the child may
// not mount (no privileges), the test says it skipped.
#include <gtest/gtest.h>
#include <sched.h>
#include <sys/mount.h>
#include <sys/statvfs.h>
#include <sys/wait.h>

#include <cstdlib>
#include <fstream>

#include "child_process.hpp"
#include "platform/core/log.hpp"
#include "platform/services/analytics_store.hpp"
#include "platform/store/store.hpp"
#include "store_fixture.hpp"

namespace fs = std::filesystem;

namespace wh::test {
namespace {

using StoreMountTest = StoreFixture;

void check(ChildProcess& child, bool ok, std::string_view what) {
  if (!ok) child.send("FAIL " + std::string(what));
}

// Child side: mounts of its own from here on.
bool own_mounts() {
  return unshare(CLONE_NEWNS) == 0 &&
         mount("none", "/", nullptr, MS_REC | MS_PRIVATE, nullptr) == 0;
}

// Fills the file system of `dir` until about `keep` bytes are left.
void fill(const fs::path& dir, std::uintmax_t keep) {
  struct statvfs vfs {};
  if (statvfs(dir.c_str(), &vfs) != 0) return;
  const std::uintmax_t free = std::uintmax_t(vfs.f_bavail) * vfs.f_frsize;
  std::ofstream out(dir / "filler", std::ios::binary);
  const std::string block(4096, 'x');
  for (std::uintmax_t n = 0; n + keep < free && out; n += block.size()) out << block;
}

// Runs `body` in a child after `setup` made its mounts; "SKIP" when it could not.
void run_child(const std::function<bool()>& setup, const std::function<void(ChildProcess&)>& body) {
  ChildProcess child([&](ChildProcess& c) {
    if (!own_mounts() || !setup()) {
      c.send("SKIP");
      return;
    }
    body(c);
    c.send("done");
  });
  const std::string lines = child.receive_all();
  const int status = child.wait();
  if (lines == "SKIP\n") GTEST_SKIP() << "cannot mount a file system for the fault here";
  EXPECT_EQ(lines, "done\n");
  EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << describe_status(status);
}

// A small ext4 file system with 1 KB blocks, as small images get: a page of
// a memory-mapped file there is backed block by block, so a full disk can
// leave a mapped page without room, and writing it is SIGBUS.
bool mount_small_ext4(const fs::path& image, const fs::path& at) {
  const std::string make = "truncate -s 8M '" + image.string() +
                           "' && mkfs.ext4 -q -F -b 1024 -m 0 '" + image.string() +
                           "' >/dev/null 2>&1 && mount -o loop '" + image.string() + "' '" +
                           at.string() + "' >/dev/null 2>&1";
  return std::system(make.c_str()) == 0;
}

void remove_contents(const fs::path& dir) {
  std::error_code ec;
  for (const fs::directory_entry& e : fs::directory_iterator(dir, ec))
    if (e.path().filename() != "lost+found") fs::remove_all(e.path(), ec);
}

// The disk runs full at many points of a stream of flushes and events, with
// a few to a few tens of KB left when the stream starts.
TEST_F(StoreMountTest, ANearlyFullDiskIsALoggedFlushFailureNeverASignal) {
  const fs::path small = dir_ / "small";
  fs::create_directory(small);
  run_child([&] { return mount_small_ext4(dir_ / "small.img", small); },
            [&](ChildProcess& c) {
              for (std::uintmax_t keep_kb = 4; keep_kb <= 40; keep_kb += 2) {
                remove_contents(small);
                const fs::path file = small / "store.sqlite";
                {
                  Store store(file);
                  store.set("level", 1);
                  check(c, store.flush(), "a flush with room succeeds");
                }
                fill(small, keep_kb * 1024);
                Log::clear_capture();
                {
                  Store store(file);
                  bool failed = false;
                  for (int i = 0; i < 400 && !failed; ++i) {
                    for (int k = 0; k < 8; ++k)
                      store.set(std::string(200, 'k') + std::to_string(i * 8 + k), i);
                    failed = !store.flush();
                  }
                  check(c, failed, "the disk runs full under the store");
                  check(c, Log::contains(LogLevel::Error, "flush of"), "the failure is logged");
                }
                fs::remove(small / "filler");
                {
                  Store after(file);
                  check(c, after.get("level") == 1, "the store keeps its last good state");
                }
                check(c, !Log::contains("cannot be read"), "nothing was set aside");

                remove_contents(small);
                fill(small, keep_kb * 1024);
                {
                  AnalyticsStore events(small / "analytics.sqlite");
                  bool failed = false;
                  for (int i = 0; i < 400 && !failed; ++i)
                    failed = !events.append("2024-05-01T12:00:00.000Z", "level_start",
                                            {{"text", std::string(900, 't')}});
                  check(c, failed, "the disk runs full under analytics");
                }
              }
              remove_contents(small);
              umount(small.c_str());
            });
}

TEST_F(StoreMountTest, AReadOnlyFolderKeepsTheSavedValuesAndSaysSoOnce) {
  const fs::path folder = dir_ / "data";
  fs::create_directory(folder);
  const fs::path file = folder / "store.sqlite";
  {
    Store store(file);
    store.set("GDPRPolicy", 1);
    store.set("levelUnlock", 5);
  }
  {
    AnalyticsStore events(folder / "analytics.sqlite");
    ASSERT_TRUE(events.append("2024-05-01T12:00:00.000Z", "level_start", {}));
  }
  run_child(
      [&] {
        return mount(folder.c_str(), folder.c_str(), nullptr, MS_BIND, nullptr) == 0 &&
               mount(nullptr, folder.c_str(), nullptr, MS_BIND | MS_REMOUNT | MS_RDONLY, nullptr) ==
                   0;
      },
      [&](ChildProcess& c) {
        Log::clear_capture();
        {
          Store store(file);
          check(c, store.get("GDPRPolicy") == 1 && store.get("levelUnlock") == 5,
                "the saved values are read");
          check(c, Log::count("changes stay in memory only") == 1, "the log says so");
          store.set("levelUnlock", 6);
          check(c, !store.flush() && !store.flush(), "flushes fail");
          check(c, store.get("levelUnlock") == 6, "changes are kept in memory");
          AnalyticsStore events(folder / "analytics.sqlite");
          events.append("2024-05-01T12:00:01.000Z", "level_start", {});
          events.append("2024-05-01T12:00:02.000Z", "level_start", {});
        }
        check(c, Log::count("in memory only") == 1, "said once, not per flush");
        check(c, Log::count("analytics: cannot open") <= 1, "analytics says its failure once");
        std::error_code ec;
        int aside = 0;
        for (const fs::directory_entry& e : fs::directory_iterator(folder, ec))
          aside += e.path().filename().string().find("unreadable") != std::string::npos;
        check(c, aside == 0, "nothing is set aside");
      });
  // Writable again: the file still holds what it held.
  Store store(file);
  EXPECT_EQ(store.get("levelUnlock"), 5);
  AnalyticsStore events(dir_ / "data" / "analytics.sqlite");
  std::vector<AnalyticsEvent> all;
  ASSERT_TRUE(events.read_all(all));
  EXPECT_EQ(all.size(), 1u);
}

}  // namespace
}  // namespace wh::test
