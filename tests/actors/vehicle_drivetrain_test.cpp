// The drive controller's arithmetic: torque split, power curve, wheel spin
// and the anti-lock rule, each as a table of cases.
#include <gtest/gtest.h>

#include <vector>

#include "actors/car_controller.hpp"
#include "actors/engine.hpp"

namespace wh::test {
namespace {

// One row of the table. The vectors go together by index: entry i of `enabled`, `rpms` and
// `expected` is the same axle or wheel.
struct SplitCase {
  const char* what;
  std::vector<bool> enabled;
  std::vector<float> rpms;
  float available;
  std::vector<float> expected;
};

// With n enabled entries the expected share is (1 - |rpm| / sum of |rpm|) / (n - 1). For 100, 100
// and 200 rpm the sum is 400, which gives 0.75 / 2, 0.75 / 2 and 0.5 / 2, or 375, 375 and 250 of
// 1000. A single enabled entry would divide by zero and so takes everything. Below 1 rpm the
// shares are equal; the formula would give the entry at 0.5 rpm nearly the whole torque.
TEST(VehicleTorqueSplit, SharesFollowTheSlowerEntry) {
  const SplitCase cases[] = {
      {"slower axle gets the larger share", {true, true}, {100, 300}, 1000, {750, 250}},
      {"sign of the rpm does not matter", {true, true}, {-100, 300}, 1000, {750, 250}},
      {"three axles", {true, true, true}, {100, 100, 200}, 1000, {375, 375, 250}},
      {"one enabled entry takes everything", {false, true, false}, {10, 20, 30}, 800, {0, 800, 0}},
      {"one enabled entry even at standstill", {true, false}, {0, 500}, 600, {600, 0}},
      {"an enabled entry below 1 rpm: equal shares", {true, true}, {0.5f, 300}, 1000, {500, 500}},
      {"a disabled entry below 1 rpm changes nothing",
       {true, true, false},
       {100, 300, 0},
       1000,
       {750, 250, 0}},
      {"nothing enabled", {false, false}, {100, 300}, 1000, {0, 0}},
      {"negative torque is split the same way", {true, true}, {100, 300}, -1000, {-750, -250}},
  };
  for (const SplitCase& c : cases) {
    const std::vector<float> got = CarController::TorqueSplit(c.enabled, c.rpms, c.available);
    // Must hold before the loop below indexes both vectors.
    ASSERT_EQ(got.size(), c.expected.size()) << c.what;
    for (size_t i = 0; i < got.size(); ++i)
      EXPECT_NEAR(got[i], c.expected[i], 1e-3f) << c.what << ", entry " << i;
  }
}

// Entries lie 1000 rpm apart. At 4200 rpm the power is a fifth of the way from 95 to 105, which is
// 97. The last entry is at 6000 rpm, and 5999 and 6000 check that the step onto it neither jumps
// nor reads past the end.
TEST(VehicleEngine, PowerCurveInterpolatesAndStopsAtItsLastEntry) {
  const std::vector<float> curve = Engine().powerArray;  // 0, 30, 60, 80, 95, 105, 100
  struct Case {
    float rpm;
    float power;
  };
  const Case cases[] = {
      {0, 0},         {500, 15},        {1000, 30},  {1500, 45},  {4200, 97},
      {5500, 102.5f}, {5999, 100.005f}, {6000, 100}, {6500, 100}, {20000, 100},
  };
  for (const Case& c : cases)
    EXPECT_NEAR(Engine::getPowerAtRpm(curve, c.rpm), c.power, 1e-3f) << "at " << c.rpm << " rpm";

  // There is no second entry to interpolate towards, even at 0 rpm.
  EXPECT_FLOAT_EQ(Engine::getPowerAtRpm({42}, 0), 42) << "a one-entry curve is flat";
  EXPECT_FLOAT_EQ(Engine::getPowerAtRpm({42}, 3000), 42);
  EXPECT_NEAR(Engine::getPowerAtRpm({10, 20}, 999), 19.99f, 1e-4f);
  EXPECT_FLOAT_EQ(Engine::getPowerAtRpm({10, 20}, 1000), 20);
}

// The limit is 1.5 x speed + 3, so a car at 10 m/s allows 18 m/s. At standstill only the 3
// remains; without it the slightest turn of a wheel would count as spin.
TEST(VehicleWheelSlip, SurfaceSpeedAboveOneAndAHalfTimesTheCarsPlusThree) {
  // Surface speed = |radius x rpm x 2 pi / 60|; 0.5 m at 57.3 rpm is 3 m/s.
  struct Case {
    float radius, rpm, speed;
    bool spins;
  };
  const Case cases[] = {
      {0.5f, 50, 0, false},    // 2.6 m/s at standstill
      {0.5f, 60, 0, true},     // 3.1 m/s at standstill
      {0.5f, -60, 0, true},    // spinning backwards counts too
      {0.5f, 340, 10, false},  // 17.8 m/s against a limit of 18
      {0.5f, 350, 10, true},   // 18.3 m/s
      {0.35f, 0, 0, false},
  };
  for (const Case& c : cases)
    EXPECT_EQ(CarController::wheel_spins(c.radius, c.rpm, c.speed), c.spins)
        << "radius " << c.radius << ", rpm " << c.rpm << ", speed " << c.speed;
}

// Up to a speed of 0.5 anti-lock stays out, so the brakes can hold a car whose wheels stand still.
// At 0.51 the thresholds are 1.02 and 2.55 rpm, and wheels at 0 rpm are released. A wheel exactly
// at its threshold still brakes.
TEST(VehicleBrakes, AntiLockReleasesLockingWheelsWithTwoThresholds) {
  struct Case {
    const char* what;
    bool abs;
    float speed, left_rpm, right_rpm;
    float left, right;
  };
  // Full request 30000: a quarter is 7500 per wheel.
  const Case cases[] = {
      {"rolling wheels brake", true, 10, 300, 300, 7500, 7500},
      {"both wheels locked", true, 10, 0, 0, 0, 0},
      {"left threshold is 2 x speed", true, 10, 19, 300, 0, 7500},
      {"left at its threshold brakes", true, 10, 20, 300, 7500, 7500},
      {"right threshold is 5 x speed", true, 10, 300, 49, 7500, 0},
      {"right at its threshold brakes", true, 10, 300, 50, 7500, 7500},
      {"between the thresholds only the left brakes", true, 10, 30, 30, 7500, 0},
      {"backwards rpm counts by size", true, 10, -30, -60, 7500, 7500},
      {"no anti-lock: always a quarter", false, 10, 0, 0, 7500, 7500},
      {"slow: always a quarter", true, 0.5f, 0, 0, 7500, 7500},
      {"just above the slow limit", true, 0.51f, 0, 0, 0, 0},
  };
  for (const Case& c : cases) {
    // The two sides are judged separately, so one wheel can be released while the other keeps its
    // quarter.
    const auto shares = CarController::brake_shares(c.abs, c.speed, 30000, c.left_rpm, c.right_rpm);
    EXPECT_FLOAT_EQ(shares.left, c.left) << c.what;
    EXPECT_FLOAT_EQ(shares.right, c.right) << c.what;
  }
}

}  // namespace
}  // namespace wh::test
