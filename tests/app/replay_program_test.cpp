// Input records: a recorded run plays back to the same state, and a record
// that is damaged, of another version or for other content is refused.
#include <gtest/gtest.h>

#include <fstream>
#include <functional>
#include <sstream>

#include "app/program_support.hpp"
#include "platform/store/store.hpp"

namespace wh::test {
namespace {

namespace fs = std::filesystem;

std::string read_file(const fs::path& p) {
  std::ifstream in(p);
  std::stringstream s;
  s << in.rdbuf();
  return s.str();
}

void write_file(const fs::path& p, const std::string& text) {
  std::ofstream(p) << text;
}

TEST(Replay, ARecordedAutopilotRunReplaysToTheSameState) {
  // From the first screen: the autopilot's taps on the menus' buttons, then
  // level 1's opening and its drive with the scripted axes, for 60 seconds
  // (the whole level costs minutes in the sanitizer build).
  ScratchDir dir;
  const std::string rec = (dir.path() / "run.rec").string();
  const ProgramOutput played =
      run_wildhaul("--headless --speed 0 --autoplay --frames 3600 --record " + rec +
                   " --data-dir " + (dir.path() / "a").string());
  // Stopped in the middle of level 1, the autopilot has finished no level: exit 1.
  ASSERT_EQ(played.code, 1) << played.out;
  ASSERT_NE(played.out.find("scene \"GamePlay\" loaded"), std::string::npos) << played.out;
  const std::string text = read_file(rec);
  EXPECT_NE(text.find(" mouse 0 1 "), std::string::npos) << "the taps are in the record";
  EXPECT_NE(text.find(" sa 1 Vertical"), std::string::npos) << "and the throttle";

  const ProgramOutput replayed =
      run_wildhaul("--speed 0 --replay " + rec + " --data-dir " + (dir.path() / "b").string());
  EXPECT_EQ(replayed.code, 0) << replayed.out;
  EXPECT_NE(replayed.out.find("3600 frames, the state matches the record"), std::string::npos)
      << replayed.out;
  EXPECT_EQ(summary_value(replayed.out, "state"), summary_value(played.out, "state"));
  EXPECT_EQ(replayed.out.find("autopilot:"), std::string::npos) << "the record drives, not it";
}

TEST(Replay, DamagedOrForeignRecordsAreRefusedWithOneMessage) {
  ScratchDir dir;
  const fs::path good = dir.path() / "good.rec";
  const ProgramOutput made = run_wildhaul(
      "--headless --speed 0 --scene DriveTest --frames 90 "
      "--record " +
      good.string() + " --data-dir " + (dir.path() / "a").string());
  ASSERT_EQ(made.code, 0) << made.out;
  const std::string text = read_file(good);
  const size_t last_line = text.rfind('\n', text.size() - 2) + 1;
  const size_t content_at = text.find("content ") + 8;

  struct Case {
    const char* what;
    std::function<std::string()> make;  // the file's text; empty: no file at all
    const char* reason;
  };
  const Case cases[] = {
      {"cut before its end line", [&] { return text.substr(0, last_line); }, "it is truncated"},
      {"cut in the header", [&] { return text.substr(0, text.find("seed")); },
       "it is truncated: the header stops"},
      {"another version", [&] { return "wildhaul-record 2" + text.substr(text.find('\n')); },
       "record of another version"},
      {"other content",
       [&] {
         return text.substr(0, content_at) + "0123456789abcdef" + text.substr(content_at + 16);
       },
       "recorded on other content"},
      {"not a record", [] { return std::string("{\"objects\": []}\n"); },
       "not a wildhaul input record"},
      {"an unreadable event",
       [&] { return text.substr(0, last_line) + "40 key 999 1\n" + text.substr(last_line); },
       "line "},
      {"no such file", [] { return std::string(); }, "cannot be opened"},
  };
  for (const Case& c : cases) {
    const fs::path file = dir.path() / "bad.rec";
    fs::remove(file);
    if (const std::string t = c.make(); !t.empty()) write_file(file, t);
    const ProgramOutput r =
        run_wildhaul("--replay " + file.string() + " --data-dir " + (dir.path() / "b").string());
    EXPECT_EQ(r.code, 1) << c.what << "\n" << r.out;
    EXPECT_EQ(r.out.rfind("wildhaul: cannot replay " + file.string() + ": ", 0), 0u)
        << c.what << "\n"
        << r.out;
    EXPECT_NE(r.out.find(c.reason), std::string::npos) << c.what << "\n" << r.out;
    EXPECT_EQ(std::count(r.out.begin(), r.out.end(), '\n'), 1) << c.what << "\n" << r.out;
  }

  // The untouched record plays back; with input it never had, the end state
  // differs from the recorded one and the replay says so.
  const ProgramOutput same =
      run_wildhaul("--replay " + good.string() + " --data-dir " + (dir.path() / "c").string());
  EXPECT_EQ(same.code, 0) << same.out;
  EXPECT_NE(same.out.find("the state matches the record"), std::string::npos) << same.out;
  const fs::path other = dir.path() / "other.rec";
  write_file(other, text.substr(0, last_line) + "10 key 22 1\n" + text.substr(last_line));
  const ProgramOutput differs =
      run_wildhaul("--replay " + other.string() + " --data-dir " + (dir.path() / "d").string());
  EXPECT_EQ(differs.code, 1) << differs.out;
  EXPECT_NE(differs.out.find("the state differs from the record's"), std::string::npos)
      << differs.out;
}

}  // namespace
}  // namespace wh::test

namespace wh::test {
namespace {

// The frame count on a record's end line.
std::string end_frames(const fs::path& rec) {
  const std::string text = read_file(rec);
  const size_t last = text.rfind('\n', text.size() - 2) + 1;
  return text.substr(last, text.find(' ', last) - last);
}

TEST(Replay, WindowedRunsKeepTheRecordsOfTheirLastRuns) {
  ScratchDir dir;
  const std::string data = " --data-dir " + dir.str();
  // Windowed (the offscreen video driver of the tests); the GL driver keeps
  // allocations for the life of the process, which the leak checker would report.
  for (int frames = 31; frames <= 34; ++frames) {
    const ProgramOutput r =
        run_wildhaul_env("ASAN_OPTIONS=detect_leaks=0",
                         "--scene DriveTest --frames " + std::to_string(frames) + data);
    ASSERT_EQ(r.code, 0) << r.out;
  }
  const fs::path records = dir.path() / "records";
  size_t kept = 0;
  for (const auto& e : fs::directory_iterator(records)) kept += e.is_regular_file();
  EXPECT_EQ(kept, 3u) << "the oldest run's record is replaced";
  EXPECT_EQ(end_frames(records / "last-run.rec"), "34");
  EXPECT_EQ(end_frames(records / "last-run.1.rec"), "33");
  EXPECT_EQ(end_frames(records / "last-run.2.rec"), "32");

  // A window measures its frames: the record keeps each one's time, and the
  // replay steps by them to the same state.
  EXPECT_NE(read_file(records / "last-run.rec").find(" dt "), std::string::npos);
  const ProgramOutput replayed = run_wildhaul("--replay " + (records / "last-run.rec").string() +
                                              " --data-dir " + (dir.path() / "b").string());
  EXPECT_EQ(replayed.code, 0) << replayed.out;
  EXPECT_NE(replayed.out.find("34 frames, the state matches the record"), std::string::npos)
      << replayed.out;
}

}  // namespace
}  // namespace wh::test

namespace wh::test {
namespace {

TEST(Replay, OptionsThatContradictARecordOrASoakAreUsageErrors) {
  // A replay takes its start, seed and input from the record; a soak picks its levels itself.
  for (const char* args : {"--replay", "--replay r.rec --autoplay", "--replay r.rec --level 1",
                           "--replay r.rec --seed 3", "--record", "--soak", "--soak 0", "--soak -1",
                           "--soak 1 --tour 0", "--soak 1 --record r.rec"}) {
    const ProgramOutput r = run_wildhaul(args);
    EXPECT_EQ(r.code, 2) << args << "\n" << r.out;
    EXPECT_NE(r.out.find("usage: wildhaul"), std::string::npos) << args;
  }
}

}  // namespace
}  // namespace wh::test

namespace wh::test {
namespace {

TEST(Replay, ARecordBringsTheStoreTheRunStartedWith) {
  ScratchDir dir;
  {
    Store store(dir.path() / "a" / "store.sqlite");
    store.set("levelUnlock", 4);
    store.set("mode", 1);
    ASSERT_TRUE(store.flush());
  }
  // Level selection shows the unlocked levels and the stored mode.
  const fs::path rec = dir.path() / "r.rec";
  const ProgramOutput made =
      run_wildhaul("--headless --speed 0 --scene LevelSelection --frames 30 --record " +
                   rec.string() + " --data-dir " + (dir.path() / "a").string());
  ASSERT_EQ(made.code, 0) << made.out;
  const std::string text = read_file(rec);
  EXPECT_NE(text.find("\nstore 4 levelUnlock\n"), std::string::npos) << text;

  // Into a fresh data directory, and into none at all (a scratch folder).
  for (const std::string& data : {" --data-dir " + (dir.path() / "b").string(), std::string()}) {
    const ProgramOutput r = run_wildhaul("--replay " + rec.string() + data);
    EXPECT_EQ(r.code, 0) << r.out;
    EXPECT_EQ(summary_value(r.out, "state"), summary_value(made.out, "state")) << r.out;
  }
  // Without the stored values the same input ends elsewhere.
  std::string bare;
  std::istringstream lines(text);
  for (std::string line; std::getline(lines, line);)
    if (line.rfind("store ", 0) != 0) bare += line + "\n";
  write_file(dir.path() / "bare.rec", bare);
  const ProgramOutput r = run_wildhaul("--replay " + (dir.path() / "bare.rec").string() +
                                       " --data-dir " + (dir.path() / "c").string());
  EXPECT_NE(summary_value(r.out, "state"), summary_value(made.out, "state")) << r.out;
}

}  // namespace
}  // namespace wh::test
