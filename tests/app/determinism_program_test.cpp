// Whole headless runs are reproducible: the summary ends with the hash of
// the world's state after the last frame.
#include <gtest/gtest.h>

#include <future>
#include <regex>

#include "app/program_support.hpp"

namespace wh::test {
namespace {

std::string level_run_state(uint64_t seed) {
  ScratchDir data;
  // By frame 3000 the autopilot has driven the car of level 1 for a while; a
  // driven car's engine sound draws a random pitch every physics step, so the
  // seed shows in the car's state (and nothing else of level 1 draws on it).
  const ProgramOutput r =
      run_wildhaul("--headless --speed 0 --autoplay --level 1 --frames 3000 --seed " +
                   std::to_string(seed) + " --data-dir " + data.str());
  // Stopped mid-level, the autopilot reports nothing finished: exit code 1.
  EXPECT_EQ(r.code, 1) << r.out;
  const std::string state = summary_value(r.out, "state");
  EXPECT_TRUE(std::regex_match(state, std::regex("[0-9a-f]{16}"))) << r.out;
  return state;
}

TEST(Determinism, OneSeedGivesOneStateAndTwoSeedsTwo) {
  // Three separate processes, run side by side.
  auto a = std::async(std::launch::async, level_run_state, 7);
  auto b = std::async(std::launch::async, level_run_state, 7);
  auto c = std::async(std::launch::async, level_run_state, 8);
  const std::string first = a.get();
  EXPECT_EQ(b.get(), first);
  EXPECT_NE(c.get(), first);
}

}  // namespace
}  // namespace wh::test
