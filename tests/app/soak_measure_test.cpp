// The soak's figures and verdict: which loops it compares, its limits, and
// the frame statistic that a slow frame cannot move.
#include "app/replay/soak_measure.hpp"

#include <gtest/gtest.h>

namespace wh {
namespace {

// Each loop is written as failed level runs, frame cost and peak memory in MB. Cost and memory
// compare the last loop with the first, while failed runs count from any loop, so two failures in
// the middle loop still fail the verdict.
TEST(SoakVerdict, ComparesTheLastLoopWithTheFirstAndNamesEveryBrokenRule) {
  struct Case {
    const char* what;
    std::vector<SoakLoop> loops;
    bool ok;
    std::vector<const char*> says;
  };
  // The limits themselves pass: 1.0 to 1.1 is exactly 1.1x and 40 to 42 MB exactly 1.05x, while
  // 1.12 and 42.1 fail. An empty list fails too, so a soak that finished nothing cannot pass.
  const Case cases[] = {
      {"within the limits", {{0, 1.0, 40}, {0, 1.1, 42}}, true, {"soak: OK: 2 loops"}},
      {"a middle loop slower is not the last",
       {{0, 1.0, 40}, {0, 1.5, 40}, {0, 1.02, 40}},
       true,
       {"frame cost 1 -> 1.02 ms (loop 1 -> loop 3: 1.020x)"}},
      {"measured against the first loop, not the fastest",
       {{0, 1.0, 40}, {0, 0.8, 40}, {0, 1.05, 40}},
       true,
       {"soak: OK: 3 loops"}},
      {"frame cost over 1.1x",
       {{0, 1.0, 40}, {0, 1.0, 40}, {0, 1.12, 40}},
       false,
       {"soak: FAIL: frame cost 1.12 ms at the end (loop 3), 1 ms at the start (loop 1): 1.120x"}},
      {"peak memory over 1.05x",
       {{0, 1.0, 40}, {0, 1.0, 42.1}},
       false,
       {"soak: FAIL: peak memory 42.1 MB at the end, 40.0 MB after the first loop"}},
      {"a level failed in a middle loop",
       {{0, 1.0, 40}, {2, 1.0, 40}, {0, 1.0, 40}},
       false,
       {"soak: FAIL: 2 level runs failed"}},
      {"one loop with a failed level", {{1, 1.0, 40}}, false, {"soak: FAIL: 1 level runs failed"}},
      {"every rule broken",
       {{1, 1.0, 40}, {0, 2.0, 50}},
       false,
       {"level runs failed", "peak memory", "frame cost"}},
      {"no loop", {}, false, {"soak: FAIL: no loop finished"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // A window of 1 takes a single loop at each end, so a slow middle loop has no effect.
    const SoakVerdict v = soak_verdict(c.loops, "ms", 1);
    EXPECT_EQ(v.ok, c.ok) << v.text;
    for (const char* says : c.says) EXPECT_NE(v.text.find(says), std::string::npos) << v.text;
    // A failing text must not contain "OK" anywhere, so a search of the output for it cannot
    // mistake a failure for a pass.
    EXPECT_EQ(v.text.find("OK") != std::string::npos, c.ok) << v.text;
  }
}

TEST(SoakVerdict, AWindowComparesTheLowestCostAtEachEnd) {
  // These loops carry no costs per level, so the window takes the lowest whole-loop cost.
  auto costs = [](std::vector<double> c) {
    std::vector<SoakLoop> loops;
    for (double x : c) loops.push_back({0, x, 40});
    return loops;
  };
  struct Case {
    const char* what;
    std::vector<double> costs;
    int window;
    bool ok;
    const char* says;
  };
  // With a window of 3 the last 1.3 is outweighed by the 1.0 in loop 4, giving 1.000x; a window of
  // 1 sees 1.3 / 1.0 and fails. Four loops cannot hold two windows of 3, so each shrinks to 2, and
  // a lone loop is compared with itself.
  const Case cases[] = {
      {"one disturbed last loop",
       {1.0, 1.1, 1.0, 1.0, 1.05, 1.3},
       3,
       true,
       "frame cost 1 -> 1 ms (the lowest of loops 1-3 -> the lowest of loops 4-6: 1.000x)"},
      {"the same loops, one at a time", {1.0, 1.1, 1.0, 1.0, 1.05, 1.3}, 1, false, "1.300x"},
      {"a cost that grew",
       {1.0, 1.0, 1.05, 1.2, 1.25, 1.3},
       3,
       false,
       "frame cost 1.2 ms at the end (the lowest of loops 4-6), 1 ms at the start (the lowest "
       "of loops 1-3)"},
      {"a disturbed first loop does not hide growth",
       {1.3, 1.0, 1.0, 1.2, 1.2, 1.2},
       3,
       false,
       "1.200x"},
      {"windows never overlap",
       {1.0, 1.2, 1.2, 1.2},
       3,
       false,
       "the lowest of loops 3-4), 1 ms at the start (the lowest of loops 1-2)"},
      {"one loop", {1.0}, 3, true, "(loop 1 -> loop 1: 1.000x)"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const SoakVerdict v = soak_verdict(costs(c.costs), "ms", c.window);
    EXPECT_EQ(v.ok, c.ok) << v.text;
    EXPECT_NE(v.text.find(c.says), std::string::npos) << v.text;
  }
}

TEST(SoakVerdict, AWindowTakesEveryLevelAtItsLowest) {
  // Two levels of 100 frames; in loops 4 and 5 one level each was disturbed.
  auto loop = [](double a, double b) { return SoakLoop{0, (a + b) / 2, 40, {a, b}, {100, 100}}; };
  // Level by level, loops 4-6 have lows of 1.0 and 1.0, so the cost is 1. The lowest whole loop
  // there costs 1.2, which would fail.
  const std::vector<SoakLoop> quiet_end = {loop(1.0, 1.0), loop(1.2, 1.2), loop(1.2, 1.2),
                                           loop(1.0, 1.4), loop(1.4, 1.0), loop(1.3, 1.3)};
  SoakVerdict v = soak_verdict(quiet_end, "ms", 3);
  EXPECT_TRUE(v.ok) << v.text;
  EXPECT_NE(v.text.find("frame cost 1 -> 1 ms (each level's lowest in loops 1-3 -> each level's "
                        "lowest in loops 4-6: 1.000x)"),
            std::string::npos)
      << v.text;
  // One level that got slower in every loop at the end.
  const std::vector<SoakLoop> grown = {loop(1.0, 1.0), loop(1.0, 1.0), loop(1.0, 1.0),
                                       loop(1.0, 1.5), loop(1.0, 1.4), loop(1.2, 1.3)};
  v = soak_verdict(grown, "ms", 3);
  EXPECT_FALSE(v.ok) << v.text;
  EXPECT_NE(v.text.find("frame cost 1.15 ms at the end"), std::string::npos) << v.text;
}

TEST(SoakSamples, EachLevelCountsItsMedianFrameByItsShareOfTheFrames) {
  LoopSamples s;
  s.begin_level();
  // The arguments are work, CPU time and wall time; the distinct factors 10, 1 and 2 would expose
  // a mix-up between them.
  for (double cpu : {1.0, 1.0, 1.0, 90.0}) s.add_frame(10 * cpu, cpu, 2 * cpu);
  s.begin_level();
  for (double cpu : {5.0, 5.0, 500.0, 5.0}) s.add_frame(10 * cpu, cpu, 2 * cpu);
  EXPECT_EQ(s.frames(), 8);
  // Level medians 1 and 5, four frames each; the slow frames count as one frame.
  EXPECT_DOUBLE_EQ(s.cpu_s(), 3.0);
  EXPECT_DOUBLE_EQ(s.work(), 30.0);
  EXPECT_DOUBLE_EQ(s.wall_s(), 6.0);
}

TEST(SoakSamples, TheInstructionCounterCountsTheWorkOrSaysWhyNot) {
  const InstructionCounter counter;
  // Where the counter cannot be used, the test checks only that it gives a reason and reads 0.
  if (!counter.available()) {
    EXPECT_FALSE(counter.why_not().empty());
    EXPECT_EQ(counter.read(), 0u);
    return;
  }
  auto work = [](int n) {
    // Volatile keeps the compiler from removing the loop, and unsigned arithmetic lets the sum
    // wrap without undefined behaviour.
    volatile unsigned x = 0;
    for (int i = 0; i < n; ++i) x = x + unsigned(i);
  };
  const uint64_t a = counter.read();
  work(100000);
  const uint64_t b = counter.read();
  work(1000000);
  const uint64_t c = counter.read();
  // Ten times the work counts about ten times the instructions.
  EXPECT_GT(b - a, 100000u);
  // The band from 8 to 12 leaves room for the fixed cost of the reads and calls around each loop.
  EXPECT_GT(c - b, 8 * (b - a));
  EXPECT_LT(c - b, 12 * (b - a));
}

}  // namespace
}  // namespace wh
