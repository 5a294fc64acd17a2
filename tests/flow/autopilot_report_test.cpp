// The autopilot's result line: the time it reports as used is the countdown
// time the level took, not merely a number after "used_s=".
#include <gtest/gtest.h>

#include <cstdio>
#include <cstring>
#include <string>

#include "app/autopilot/autopilot.hpp"
#include "flow/game_manager.hpp"
#include "flow/timer.hpp"
#include "flow_fixture.hpp"

namespace wh::test {
namespace {

std::string read_all(std::FILE* f) {
  std::rewind(f);
  std::string out;
  char buf[256];
  while (std::fgets(buf, sizeof buf, f)) out += buf;
  return out;
}

TEST(AutopilotReport, UsedTimeIsTheCountdownTimeTheLevelTook) {
  struct Case {
    float limit, played;
    bool completed;
    const char* line;
  };
  const Case cases[] = {
      {90, 12.5f, true, "level 1 completed used_s=12.5 limit_s=90 sim_s="},
      {60, 31.0f, false, "level 1 failed used_s=31.0 limit_s=60 sim_s="},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.line);
    FlowWorld w;
    w.set_progress(1, 1);
    w.load_gameplay();
    std::FILE* out = std::tmpfile();
    ASSERT_NE(out, nullptr);
    w->system<Autopilot>().configure({false, out});
    w.step();
    Timer& t = w.timer();
    t.totalTime = c.limit;
    t.StartTimer();
    w.run_for(c.played);
    if (c.completed)
      w.gm().LevelComplete();
    else
      w.gm().GameOver();
    w.step(2);
    // Then the level's game and wall seconds and the world's state at its end.
    const std::string line = read_all(out);
    ASSERT_EQ(line.rfind(c.line, 0), 0u) << line;
    double sim = 0, wall = 0, speedup = 0;
    char state[17] = {};
    ASSERT_EQ(
        std::sscanf(line.c_str() + std::strlen(c.line),
                    "%lf wall_s=%lf speedup=%lf state=%16[0-9a-f]", &sim, &wall, &speedup, state),
        4)
        << line;
    EXPECT_GE(sim, c.played) << "the game seconds of the whole level";
    EXPECT_LT(sim, c.played + 1);
    EXPECT_EQ(std::strlen(state), 16u);
    EXPECT_EQ(line.back(), '\n');
    std::fclose(out);
  }
}

}  // namespace
}  // namespace wh::test
