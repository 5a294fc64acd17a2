// The automatic gearbox, stepped by hand: the test gives it the car's speed
// and wheel rpm and reads the gear, the shift state and the wheel torque.
#include <gtest/gtest.h>

#include <cmath>

#include "vehicle_fixture.hpp"

namespace wh::test {
namespace {

constexpr float DT = Clock::FIXED_DELTA;
constexpr float ENGINE_TORQUE = 200;

class Gearbox : public ::testing::Test {
 protected:
  void SetUp() override {
    w.load(test_car_scene());
    car = &test_car(w);
    car->motorAxleCount = car->countPoweredAxles();
    car->transmission.fromEngineTorque = ENGINE_TORQUE;
  }
  // One physics step of the gearbox with the stick at `y`.
  Transmission& step(float y) {
    car->inputs.yAxis = y;
    car->inputs.direction = y > 0 ? 1.0f : (y < 0 ? -1.0f : 0.0f);
    car->transmission.Main(*car);
    return car->transmission;
  }
  float forward_torque(int gear) const {
    return ENGINE_TORQUE * car->transmission.finalGearRatio *
           car->transmission.gearRatios[size_t(gear)];
  }

  TestWorld w;
  CarController* car = nullptr;
};

TEST_F(Gearbox, StartsInReverseAndSettlesIntoNeutralWhenStill) {
  EXPECT_EQ(car->transmission.gear, Transmission::REVERSE);
  set_motion(*car, 0, 0);
  EXPECT_EQ(step(0).gear, Transmission::NEUTRAL);
}

TEST_F(Gearbox, FullThrottleFromStandstillEngagesFirstThenLocksShiftingFor07Seconds) {
  car->transmission.gear = Transmission::NEUTRAL;
  set_motion(*car, 0, 0);
  Transmission& t = step(1);
  EXPECT_EQ(t.gear, 2) << "first gear";
  EXPECT_TRUE(t.isShifting);
  EXPECT_EQ(t.toWheelTorque, 0) << "neutral carried no torque";

  step(1);
  EXPECT_EQ(t.toWheelTorque, 0) << "no drive torque while the shift runs";
  // At standstill the down-shift rule asks for a lower gear than first; its
  // refusal is the new shift state, so the engagement ends here.
  EXPECT_FALSE(t.isShifting);
  EXPECT_TRUE(t.isDisabled);

  // Fast enough for second gear at once: the lock still holds it back.
  set_motion(*car, 10, 300);
  float since_first = DT;
  while (t.gear == 2 && since_first < 2) {
    step(1);
    since_first += DT;
    if (t.gear == 2) {
      EXPECT_GT(t.toWheelTorque, 0) << "first gear drives";
    }
  }
  EXPECT_EQ(t.gear, 3);
  EXPECT_GE(since_first, t.shiftDisableDuration - 1e-4f) << "no second shift before 0.7 s";
  EXPECT_LE(since_first, t.shiftDisableDuration + 2 * DT);
}

TEST_F(Gearbox, UpShiftAtSpeedCutsTheDriveForTheWholeShift) {
  car->transmission.gear = 2;
  // 5 m/s: past the up-shift speed of first gear (3.8 m/s with this wheel),
  // between the down- and up-shift speeds of second (2.8 and 5.4 m/s).
  set_motion(*car, 5, 136);
  Transmission& t = step(1);
  ASSERT_EQ(t.gear, 3);
  ASSERT_TRUE(t.isShifting);
  float elapsed = 0;
  while (t.isShifting && elapsed < 2) {
    step(1);
    elapsed += DT;
    if (elapsed <= t.shiftDuration) {
      EXPECT_EQ(t.toWheelTorque, 0) << "at " << elapsed << " s";
    }
  }
  EXPECT_NEAR(elapsed, t.shiftDuration, 2 * DT);
  step(1);
  EXPECT_FLOAT_EQ(t.toWheelTorque, forward_torque(3)) << "second gear drives after the shift";
  EXPECT_EQ(t.gear, 3);
}

TEST_F(Gearbox, DownShiftsWhenSlowingAndNotBelowFirst) {
  car->transmission.gear = 4;
  set_motion(*car, 1.5f, 40);
  EXPECT_EQ(step(1).gear, 3);
  for (int i = 0; i < 100; ++i) step(1);
  EXPECT_EQ(car->transmission.gear, 2) << "first gear is the lowest reached by down-shifting";
}

TEST_F(Gearbox, SettlesIntoNeutralWithoutThrottleWhenTheWheelsNearlyStop) {
  car->transmission.gear = 2;
  // First gear: engine rpm = wheel rpm x 7 x 3.7.
  set_motion(*car, 0.7f, 20);  // 518 engine rpm
  EXPECT_EQ(step(0).gear, 2);
  set_motion(*car, 0.4f, 10);  // 259 engine rpm
  Transmission& t = step(0);
  EXPECT_EQ(t.gear, Transmission::NEUTRAL);
  EXPECT_TRUE(t.isShifting);
}

TEST_F(Gearbox, PullingBackSelectsReverseOnlyBelowWalkingPace) {
  car->transmission.gear = 3;
  set_motion(*car, 0.5f, 14);
  EXPECT_EQ(step(-1).gear, 3) << "still rolling forward at 0.5";
  set_motion(*car, 0.39f, 11);
  Transmission& t = step(-1);
  EXPECT_EQ(t.gear, Transmission::REVERSE);
  EXPECT_TRUE(t.isShifting);

  car->transmission = Transmission{};
  car->transmission.gear = Transmission::NEUTRAL;
  set_motion(*car, 0.9f, 25);
  EXPECT_EQ(step(-1).gear, Transmission::REVERSE) << "from neutral below 1";
}

TEST_F(Gearbox, ReverseDrivesBackwardsUntilTheEngineWouldOverRev) {
  car->transmission.gear = Transmission::REVERSE;
  set_motion(*car, -2, 100);  // engine 100 x 6 x 3.7 = 2220 rpm
  Transmission& t = step(-1);
  EXPECT_EQ(t.gear, Transmission::REVERSE);
  EXPECT_FLOAT_EQ(t.toWheelTorque, forward_torque(0));
  EXPECT_LT(t.toWheelTorque, 0);
  set_motion(*car, -8, 200);  // 4440 rpm, past the engine's 4200
  EXPECT_EQ(step(-1).toWheelTorque, 0);
}

TEST_F(Gearbox, WithoutADrivenAxleTheEngineFollowsNoWheels) {
  // Content without one is refused at load; code may still switch the last one off.
  for (AxleInfo& axle : car->axleInfos) axle.motor = false;
  car->motorAxleCount = car->countPoweredAxles();
  ASSERT_EQ(car->motorAxleCount, 0);
  car->transmission.gear = 2;
  set_motion(*car, 3, 80);
  Transmission& t = step(1);
  EXPECT_EQ(t.toEngineRpm, 0);
  EXPECT_TRUE(std::isfinite(t.toWheelTorque));
}

}  // namespace
}  // namespace wh::test
