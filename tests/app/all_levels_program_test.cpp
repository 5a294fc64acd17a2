// Every story level and every tour of the real content, played headless by
// the autopilot through input only, each in a process of its own and several
// side by side; and the road from the first screen from one level to the next.
#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <cstdio>
#include <future>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "app/program_support.hpp"
#include "platform/services/analytics.hpp"
#include "platform/store/store.hpp"

namespace wh::test {
namespace {

struct Play {
  bool tour = false;
  int index = 0;
  std::string name() const { return (tour ? "tour " : "level ") + std::to_string(index); }
};

struct Result {
  float used = 0;
  float limit = 0;
};

// The autopilot's result line of `play` in `out`; false when there is none.
bool completed_line(const std::string& out, const Play& play, Result& r) {
  const std::string head = play.name() + " completed used_s=";
  const size_t at = out.find(head);
  return at != std::string::npos &&
         std::sscanf(out.c_str() + at + head.size(), "%f limit_s=%f", &r.used, &r.limit) == 2;
}

// The game's warnings and errors in a run's output, one a line: a sound, an
// object or a button's target that the level names and that is not there.
std::string problems(const std::string& out) {
  std::string found;
  std::istringstream lines(out);
  for (std::string line; std::getline(lines, line);)
    if (line.rfind("warning: ", 0) == 0 || line.rfind("error: ", 0) == 0) found += line + "\n";
  return found;
}

// A story level is played as a person who has unlocked it would play it.
ProgramOutput play_alone(const Play& play) {
  ScratchDir data;
  if (!play.tour) {
    Store store(data.path() / "store.sqlite");
    store.set("levelUnlock", play.index);
    if (!store.flush()) return {};
  }
  return run_wildhaul("--headless --speed 0 --autoplay --" +
                      std::string(play.tour ? "tour " : "level ") + std::to_string(play.index) +
                      " --data-dir " + data.str());
}

// The longest levels first, so that the side-by-side runs end close together.
std::vector<Play> every_level_and_tour() {
  std::vector<Play> plays;
  for (int level : {4, 8, 10, 2, 6, 9, 1, 7, 3, 5}) plays.push_back({false, level});
  for (int tour = 0; tour <= 4; ++tour) plays.push_back({true, tour});
  return plays;
}

// Each completes, with a fair player's margin: the autopilot needs no more
// than two thirds of the time limit. On the way nothing the level refers to
// is missing: the game warns of no sound, object or button target it lacks.
TEST(AllLevels, TheAutopilotCompletesEveryStoryLevelAndTourWellInsideItsLimit) {
  const std::vector<Play> plays = every_level_and_tour();
  std::vector<ProgramOutput> outputs(plays.size());
  std::atomic<size_t> next{0};
  const unsigned workers = std::clamp(std::thread::hardware_concurrency(), 1u, 4u);
  std::vector<std::future<void>> pool;
  for (unsigned w = 0; w < workers; ++w)
    pool.push_back(std::async(std::launch::async, [&] {
      for (size_t i; (i = next++) < plays.size();) outputs[i] = play_alone(plays[i]);
    }));
  for (auto& f : pool) f.get();
  for (size_t i = 0; i < plays.size(); ++i) {
    SCOPED_TRACE(plays[i].name());
    const ProgramOutput& out = outputs[i];
    EXPECT_EQ(out.code, 0) << out.out;
    Result r;
    ASSERT_TRUE(completed_line(out.out, plays[i], r)) << out.out;
    EXPECT_GT(r.used, 0);
    EXPECT_LE(r.used, r.limit / 1.5f) << "used " << r.used << " s of " << r.limit;
    EXPECT_EQ(problems(out.out), "");
  }
}

size_t count(const std::string& text, const std::string& what) {
  size_t n = 0;
  for (size_t at = text.find(what); at != std::string::npos; at = text.find(what, at + 1)) ++n;
  return n;
}

// From the first screen with nothing unlocked: the menus once, level 1, its
// interstitial closed with its button, Next, level 2, and the end of the road
// asked for. The unlocks come from playing.
TEST(AllLevels, FromTheFirstScreenTheAutopilotPlaysTheLevelsInARow) {
  ScratchDir data;
  const ProgramOutput r =
      run_wildhaul("--headless --speed 0 --autoplay --last-level 2 --data-dir " + data.str());
  EXPECT_EQ(r.code, 0) << r.out;
  for (const char* scene : {"Consent", "MainMenu", "LevelSelection"})
    EXPECT_EQ(count(r.out, "scene \"" + std::string(scene) + "\" loaded"), 1u) << scene;
  Result one, two;
  ASSERT_TRUE(completed_line(r.out, {false, 1}, one)) << r.out;
  ASSERT_TRUE(completed_line(r.out, {false, 2}, two)) << r.out;
  const size_t level_one = r.out.find("level 1 completed");
  const size_t level_two = r.out.find("level 2 completed");
  ASSERT_LT(level_one, level_two);
  const size_t next = r.out.find("tap Canvas/pnLevelComplete/nextButton", level_one);
  EXPECT_LT(r.out.find("FullScreen/Close", level_one), next) << "the interstitial was closed first";
  EXPECT_LT(next, level_two);
  EXPECT_EQ(count(r.out, "nextButton"), 1u) << "no Next after the last level asked for";
  EXPECT_EQ(r.out.find("level 3 "), std::string::npos);
  // Each level's line carries its own state hash; the summary the run's.
  EXPECT_NE(r.out.find(" state=", level_two), std::string::npos);
  {
    Store store(data.path() / "store.sqlite");
    EXPECT_EQ(store.get("levelUnlock"), 3);
    EXPECT_EQ(store.get("level"), 2);
  }
  std::ostringstream events;
  ASSERT_GE(print_analytics(data.path(), events), 4);
  for (int level : {1, 2}) {
    const std::string index = "\"level_index\":" + std::to_string(level);
    bool started = false;
    std::istringstream lines(events.str());
    for (std::string line; std::getline(lines, line);)
      started |=
          line.find(index) != std::string::npos && line.find(" level_start ") != std::string::npos;
    EXPECT_TRUE(started) << level << "\n" << events.str();
  }
}

}  // namespace
}  // namespace wh::test
