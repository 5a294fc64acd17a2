// The drive controller on the real physics: a small test car on flat ground
// (or over a pit), driven through the scripted input.
#include <gtest/gtest.h>

#include <cmath>

#include "platform/input/input.hpp"
#include "platform/physics/wheel_collider.hpp"
#include "vehicle_fixture.hpp"

namespace wh::test {
namespace {

// Tests call load() before they touch `car`. The two tests of refused scenes go through
// load_error() instead and leave the pointer null.
class Drive : public ::testing::Test {
 protected:
  // May be called again within a test. It fetches `car` anew each time, because a pointer into the
  // earlier scene must not be used after a reload.
  void load(const TestCar& options = {}) {
    w.load(test_car_scene(options));
    car = &test_car(w);
  }
  // Sets both axes at once, so a call with one argument also centres the steering.
  void stick(float vertical, float horizontal = 0) {
    w->system<Input>().script().set_axis("Vertical", vertical);
    w->system<Input>().script().set_axis("Horizontal", horizontal);
  }
  void hand_brake(bool on) { w->system<Input>().script().set_axis("Jump", on ? 1.0f : 0.0f); }
  WheelCollider& collider(const char* name) {
    return *w.get(std::string("/Car/") + name)->get_component<WheelCollider>();
  }
  void frame() { w->step(1.0f / 50); }
  void run(float seconds) { w.run_for(seconds, 1.0f / 50); }

  TestWorld w;
  CarController* car = nullptr;
};

TEST_F(Drive, ACarWithoutADrivenAxleIsRefusedAtLoad) {
  TestCar options;
  // The rear axle is the only driven one in the default car, so this leaves none.
  options.rear_motor = false;
  const std::string error = w.load_error(test_car_scene(options));
  EXPECT_NE(error.find("driven axle"), std::string::npos) << error;
}

TEST_F(Drive, ACarWithoutAWheelColliderIsRefusedAtLoad) {
  std::string scene = test_car_scene();
  const std::string ref = R"("collider": "Car/FL", )";
  // Removes the first match only. If the fixture writes this text differently, find() returns npos
  // and erase() throws, so the test fails instead of loading an unchanged scene.
  scene.erase(scene.find(ref), ref.size());
  const std::string error = w.load_error(scene);
  EXPECT_NE(error.find("leftWheel/collider"), std::string::npos) << error;
}

TEST_F(Drive, CountsDrivenAxlesAtStart) {
  TestCar options;
  options.front_motor = true;
  load(options);
  // The count is made when the controller starts, so one frame has to run before it is read.
  frame();
  EXPECT_EQ(car->motorAxleCount, 2);
}

TEST_F(Drive, FullThrottleAcceleratesForwardThroughTheGears) {
  load();
  stick(1);
  int highest = 0;
  // 15 seconds of driving. The highest gear is recorded on the way, so a shift down near the end
  // does not hide the earlier ones.
  for (int i = 0; i < 50 * 15; ++i) {
    frame();
    highest = std::max(highest, car->transmission.gear);
  }
  EXPECT_GT(car->velocity, 8) << "moving forward";
  EXPECT_GE(highest, 4) << "shifted up past second gear";
  EXPECT_GT(car->object().node().position().z, 50);
}

TEST_F(Drive, PushingAgainstTheTravelBrakesUntilNearlyStoppedThenReverses) {
  load();
  stick(1);
  run(4);
  ASSERT_GT(car->speed, 5);
  stick(-1);
  frame();  // the stick arrives at the start of this frame
  bool braked = false;
  bool reversed = false;
  // Ends as soon as the car runs backwards faster than 1, with 15 seconds as the upper limit.
  for (int i = 0; i < 50 * 15 && !reversed; ++i) {
    frame();
    // The same stick position means two things. While the car travels forward at 0.3 it is a brake
    // request; at 0.1, or once the direction has changed, it is throttle for reverse. The
    // comparison below works both ways, so braking too long fails just like braking too little.
    const bool against = car->direction == 1 && car->speed > 0.2f;
    EXPECT_EQ(car->brake, against) << "at speed " << car->velocity;
    if (car->brake) {
      braked = true;
      EXPECT_EQ(car->brakeTorque, car->maxBrakeTorque);
      for (const char* name : {"FL", "FR", "RL", "RR"}) {
        // A wheel gets either a full quarter of the request or nothing, the latter when anti-lock
        // releases it. Values in between would mean the split is wrong.
        const float torque = collider(name).brakeTorque;
        EXPECT_TRUE(torque == 0 || torque == car->maxBrakeTorque * 0.25f) << name << " " << torque;
      }
    }
    reversed = car->velocity < -1;
  }
  EXPECT_TRUE(braked);
  EXPECT_TRUE(reversed) << "the car drives backwards once stopped";
  EXPECT_EQ(car->transmission.gear, Transmission::REVERSE);
}

TEST_F(Drive, HandBrakeStopsTheCar) {
  load();
  stick(1);
  run(4);
  ASSERT_GT(car->speed, 5);
  stick(0);
  hand_brake(true);
  run(6);
  // Unlike braking with the stick, which ends at a speed of 0.2, the hand brake stays on while the
  // car stands still.
  EXPECT_TRUE(car->brake);
  EXPECT_LT(car->speed, 0.2f);
  hand_brake(false);
  frame();
  frame();
  EXPECT_FALSE(car->brake);
  EXPECT_EQ(collider("RL").brakeTorque, 0) << "released at once";
}

TEST_F(Drive, SteeringTurnsTheFrontWheelsLessAtSpeed) {
  load();
  stick(0, 1);
  frame();
  frame();
  EXPECT_NEAR(collider("FL").steerAngle, 42, 0.5f) << "full lock at standstill";
  EXPECT_NEAR(collider("FR").steerAngle, 42, 0.5f);
  EXPECT_EQ(collider("RL").steerAngle, 0) << "the rear axle does not steer";
  // Straightens the wheels while the car gains speed, so that the steering below starts from a
  // straight run.
  stick(1, 0);
  run(5);
  stick(1, 1);
  frame();
  // The lock shrinks as speed grows: at 10 the angle is 42 / 1.7 = 24.7 degrees, at 100 it is 42 /
  // 8 = 5.25. The limit of 35 above is passed from a speed of about 2.9.
  const float expected = 42 / ((car->speed / 100) * 7 + 1);
  EXPECT_LT(collider("FL").steerAngle, 35);
  EXPECT_NEAR(collider("FL").steerAngle, expected, 1.5f);
}

TEST_F(Drive, AWheelInTheAirGetsNoTorque) {
  // A pit under the rear left wheel: the other three stand on the ground.
  TestCar options;
  options.front_motor = true;
  // Four boxes with their tops at y = 0 leave a hole one metre square, x from -1.3 to -0.3 and z
  // from -1.8 to -0.8. North and South cover everything in front of and behind that strip, West
  // and East fill the strip on either side of the hole.
  options.ground = R"(
    {"name": "North", "position": [0, -0.5, 499.6], "components": [{"type": "BoxCollider", "size": [2000, 1, 1000.8]}]},
    {"name": "South", "position": [0, -0.5, -500.9], "components": [{"type": "BoxCollider", "size": [2000, 1, 998.2]}]},
    {"name": "West", "position": [-500.65, -0.5, -1.3], "components": [{"type": "BoxCollider", "size": [998.7, 1, 1]}]},
    {"name": "East", "position": [499.85, -0.5, -1.3], "components": [{"type": "BoxCollider", "size": [1000.3, 1, 1]}]})";
  load(options);
  // Lets the car settle on its suspension, so that the grounded flags are meaningful.
  run(0.5f);
  WheelCollider& lifted = collider("RL");
  ASSERT_FALSE(lifted.isGrounded);
  ASSERT_TRUE(collider("RR").isGrounded);
  stick(1);
  bool driven = false;
  // The car soon drives its wheel out of the pit, so the checks run only while the wheel hangs
  // free, for 60 frames at most.
  for (int i = 0; i < 60 && !lifted.isGrounded; ++i) {
    frame();
    const AxleInfo& rear = car->axleInfos[1];
    EXPECT_EQ(rear.leftWheel.torque, 0);
    EXPECT_EQ(lifted.motorTorque, 0);
    if (rear.rightWheel.torque > 0) {
      // Records that torque did arrive. Without this the loop could pass on a car that is not
      // driven at all.
      driven = true;
      EXPECT_LT(rear.rightWheel.torque, rear.torque) << "the lifted wheel's share is not passed on";
    }
  }
  EXPECT_TRUE(driven) << "the grounded wheel of the axle is driven";
}

// The controller's step run by hand on a car whose wheel speeds the test
// sets, so the anti-lock thresholds and the spin cut meet exact rpm values.
TEST_F(Drive, AntiLockReleasesEachWheelByItsOwnThreshold) {
  load();
  hand_brake(true);
  frame();
  ASSERT_TRUE(car->brake);
  struct Case {
    bool abs;
    float rpm[4];  // FL, FR, RL, RR at 10 m/s
    float torque[4];
  };
  const float q = car->maxBrakeTorque * 0.25f;
  // In the first row FL at 25 rpm is above 20 and brakes, FR at 25 is below 50 and is released, RL
  // is locked and released, RR at 60 brakes. The second row sits just on either side of each
  // threshold, and the third shows that locked wheels keep their brakes without anti-lock.
  const Case cases[] = {
      // Left wheels need 2 x speed (20 rpm), right wheels 5 x speed (50 rpm).
      {true, {25, 25, 0, 60}, {q, 0, 0, q}},
      {true, {19, 51, 20, 49}, {0, q, q, 0}},
      {false, {0, 0, 0, 0}, {q, q, q, q}},
  };
  const char* names[4] = {"FL", "FR", "RL", "RR"};
  for (const Case& c : cases) {
    car->abs = c.abs;
    // The rpm and velocity are written right before fixed_update() is called directly. A world
    // step in between would let the physics replace them.
    for (int i = 0; i < 4; ++i) collider(names[i]).rpm = c.rpm[i];
    car->body()->velocity = car->node().forward() * 10.0f;
    car->fixed_update();
    ASSERT_NEAR(car->speed, 10, 1e-3f);
    for (int i = 0; i < 4; ++i)
      EXPECT_EQ(collider(names[i]).brakeTorque, c.torque[i])
          << names[i] << " at " << c.rpm[i] << " rpm, abs " << c.abs;
  }
}

TEST_F(Drive, DetectWheelSlipStoresItsFindingInTheWheel) {
  load();
  WheelInfo& wheel = car->axleInfos[1].leftWheel;
  collider("RL").rpm = 100;  // 0.35 m x 100 x 2 pi / 60 = 3.7 m/s of surface speed
  // The limit is 1.5 x speed + 3. At speed 0 that is 3, below the wheel's 3.7 m/s, so it slips; at
  // speed 1 it is 4.5, so it does not. The second call must also clear the flag set by the first.
  EXPECT_TRUE(CarController::DetectWheelSlip(wheel, 0));
  EXPECT_TRUE(wheel.slip);
  EXPECT_FALSE(CarController::DetectWheelSlip(wheel, 1));
  EXPECT_FALSE(wheel.slip);
}

TEST_F(Drive, WheelModelsFollowTheirColliders) {
  load();
  stick(1, 0.5f);
  run(2);
  for (const char* name : {"FL", "FR", "RL", "RR"}) {
    Vec3 p;
    Quat q;
    collider(name).GetWorldPose(p, q);
    const Object* visual = w.get(std::string("/Car/") + name + "Visual");
    EXPECT_LT(glm::length(visual->node().position() - p), 0.3f) << name;
  }
}

TEST_F(Drive, ADisabledControllerLeavesTheCarToThePhysics) {
  load();
  stick(1);
  run(3);
  // Disabled before the input changes, so the controller never sees the released throttle or the
  // hand brake. The collider keeps its last motor torque.
  car->set_enabled(false);
  stick(0);
  hand_brake(true);
  const float measured = car->speed;
  const float torque = collider("RL").motorTorque;
  const float z = car->node().position().z;
  run(2);
  EXPECT_EQ(car->speed, measured) << "the controller no longer measures";
  EXPECT_FALSE(car->brake) << "nor reads the hand brake";
  EXPECT_EQ(collider("RL").motorTorque, torque) << "nor sets the wheels";
  EXPECT_GT(car->node().position().z - z, 5) << "while the car rolls on";
}

TEST_F(Drive, AnyInputWakesASleepingCar) {
  struct Case {
    const char* input;
    float vertical, horizontal;
    bool hand_brake;
  };
  const Case cases[] = {{"throttle", 1, 0, false},
                        {"reverse", -1, 0, false},
                        {"steering", 0, 1, false},
                        {"hand brake", 0, 0, true}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.input);
    // A new scene for each case, because the previous car has been woken and may have moved.
    load();
    frame();
    // Waits up to 10 seconds for the body to fall asleep, which the physics does on its own once
    // the car is at rest.
    for (int i = 0; i < 10 * 50 && !car->body()->IsSleeping(); ++i) frame();
    ASSERT_TRUE(car->body()->IsSleeping()) << "a parked car falls asleep";
    frame();
    for (const char* name : {"FL", "FR", "RL", "RR"}) EXPECT_EQ(collider(name).rpm, 0) << name;
    stick(c.vertical, c.horizontal);
    hand_brake(c.hand_brake);
    frame();
    frame();
    EXPECT_FALSE(car->body()->IsSleeping());
    // Releases everything so that the next case begins without input and its car can fall asleep.
    stick(0);
    hand_brake(false);
  }
}

}  // namespace
}  // namespace wh::test
