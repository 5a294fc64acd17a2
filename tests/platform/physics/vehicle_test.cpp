// A four-wheel car on raycast wheels: driving, rolling, braking, steering, lifted wheels,
// and a trailer on a ball joint.
#include <gtest/gtest.h>

#include <cmath>

#include "platform/core/world.hpp"
#include "platform/physics/collider.hpp"
#include "platform/physics/physics.hpp"
#include "platform/physics/rigid_body.hpp"
#include "platform/physics/wheel_collider.hpp"
#include "scene_text.hpp"
#include "support/test_world.hpp"

namespace wh::test {
namespace {

// Compares a simulated car's rest height, wheel load, speed, heading and wheel spin with figures
// worked out from its mass, torque and wheel radius. The Car fixture loads a scene, keeps pointers
// to the car's body and wheels and lets it settle for a second; the tests then set torques, run
// the world and read the results. Loading has to come first, as the pointers are null until then.
// What drive sets holds until its next call, so the order of drive and run_for separates the
// phases of a test.
constexpr float STEP = 0.02f;
// Must agree with the wheels of the car that test::car builds, since rest height and rolling speed
// are worked out from it.
constexpr float RADIUS = 0.35f;

struct Car : ::testing::Test {
  TestWorld w;
  Object* car = nullptr;
  RigidBody* rb = nullptr;
  // Front left, front right, rear left, rear right: drive steers the first two, and the hole test
  // relies on the same order.
  WheelCollider* wheels[4] = {};

  void build(const std::vector<std::string>& extra = {}, const std::string& body_more = "") {
    std::vector<std::string> objects = {ground(), test::car("Car", Vec3(0, 0.6f, 0), body_more)};
    objects.insert(objects.end(), extra.begin(), extra.end());
    load(objects);
  }
  void load(const std::vector<std::string>& objects) {
    w.load(scene(objects));
    car = w.get("Car");
    rb = car->get_component<RigidBody>();
    const char* names[] = {"/Car/FL", "/Car/FR", "/Car/RL", "/Car/RR"};
    for (int i = 0; i < 4; ++i) wheels[i] = w.get(names[i])->get_component<WheelCollider>();
    // Set before the settling run, so the whole simulation uses the same substeps.
    for (WheelCollider* wc : wheels) wc->ConfigureVehicleSubsteps(5, 20, 20);
    w.run_for(1, STEP);  // settle on the springs
  }
  // The motor and brake act on all four wheels, the steering on the front pair only. Because brake
  // and steer default to 0, drive(300) also releases the brake and straightens the wheels.
  void drive(float motor, float brake = 0, float steer = 0) {
    for (WheelCollider* wc : wheels) {
      wc->motorTorque = motor;
      wc->brakeTorque = brake;
    }
    wheels[0]->steerAngle = wheels[1]->steerAngle = steer;
  }
  // Signed: below 0 when the car rolls backwards, and sideways sliding does not count.
  float forward_speed() const { return glm::dot(rb->velocity, car->node().forward()); }
};

TEST_F(Car, RestsOnItsSuspension) {
  build();
  for (WheelCollider* wc : wheels) {
    EXPECT_TRUE(wc->isGrounded);
    WheelHit hit;
    ASSERT_TRUE(wc->GetGroundHit(hit));
    EXPECT_EQ(hit.collider->object().name(), "Ground");
    EXPECT_NEAR(hit.normal.y, 1, 1e-4f);
    // A quarter of the weight of 1200 kg is 2943 N; the 200 N leave room for a load that is not
    // shared evenly.
    EXPECT_NEAR(hit.force, 1200 * 9.81f / 4, 200);
    Vec3 pos;
    Quat rot;
    wc->GetWorldPose(pos, rot);
    EXPECT_NEAR(pos.y, RADIUS, 0.01f) << "the wheel stands on the ground";
  }
  EXPECT_NEAR(glm::length(rb->velocity), 0, 0.02f);
  // With the suspension at its rest point (half of 0.3) the body's origin is 0.5 up.
  EXPECT_NEAR(car->node().position().y, 0.15f + RADIUS, 0.02f);
}

TEST_F(Car, MotorTorqueAcceleratesAndTheWheelsRollWithoutSlip) {
  build();
  drive(300);
  w.run_for(3, STEP);
  const float v = forward_speed();
  // 4 x 300 N m at 0.35 m is 3430 N on 1240 kg (the wheels' inertia counted): 2.8 m/s^2.
  EXPECT_GT(v, 7);
  // At 2.8 m/s^2 the car does about 8.3 m/s after 3 s, and the two bounds lie on either side of
  // that.
  EXPECT_LT(v, 9.5f);
  // One turn covers 2.2 m, so 8.3 m/s is about 226 turns a minute; wheels that slip would turn
  // faster than this.
  const float rolling_rpm = v / (2 * math::PI * RADIUS) * 60;
  for (WheelCollider* wc : wheels) EXPECT_NEAR(wc->rpm / rolling_rpm, 1, 0.03f);
  EXPECT_NEAR(car->node().position().x, 0, 0.05f) << "it drives straight";
}

TEST_F(Car, BrakeTorqueStopsTheCarAndHoldsIt) {
  build();
  drive(400);
  w.run_for(3, STEP);
  ASSERT_GT(forward_speed(), 8);
  drive(0, 2500);
  w.run_for(3, STEP);
  EXPECT_LT(std::abs(forward_speed()), 0.05f);
  for (WheelCollider* wc : wheels) EXPECT_LT(std::abs(wc->rpm), 1);
  const float stopped_at = car->node().position().z;
  // The brake is still on, so this further second shows whether the standing car creeps.
  w.run_for(1, STEP);
  EXPECT_NEAR(car->node().position().z, stopped_at, 0.01f);
}

// Car is already a Test, so only the parameter interface is added; TestWithParam would bring in a
// second Test base.
class CarSteering : public Car, public ::testing::WithParamInterface<float> {};

TEST_P(CarSteering, TurnsTowardsTheSteeredSide) {
  const float steer = GetParam();
  build();
  drive(200, 0, steer);
  w.run_for(4, STEP);
  const Vec3 heading = car->node().forward();
  // Zero is +z and positive values turn towards +x. The angle wraps at 180 degrees, so a longer
  // run could flip its sign. Multiplying by the sign of the steering lets one bound serve both
  // sides: a yaw of -60 at steer -20 counts as 60.
  const float yaw = std::atan2(heading.x, heading.z) * math::RAD2DEG;
  // Positive steer turns right, towards +x.
  EXPECT_GT(yaw * std::copysign(1.0f, steer), 45);
  EXPECT_GT(car->node().position().x * std::copysign(1.0f, steer), 1);
  EXPECT_GT(car->node().up().y, 0.98f) << "it stays on its wheels";
}

INSTANTIATE_TEST_SUITE_P(BothWays, CarSteering, ::testing::Values(20.0f, -20.0f));

TEST_F(Car, LiftedWheelsAreNotGroundedAndSpinFreely) {
  // The frozen body stays where the next line puts it, which keeps the wheels off the ground
  // without any support.
  build({}, fmt::format(R"("constraints": {})", RigidbodyConstraints::FreezeAll));
  car->node().set_position(Vec3(0, 3, 0));
  drive(100);
  w.run_for(1, STEP);
  for (WheelCollider* wc : wheels) {
    EXPECT_FALSE(wc->isGrounded);
    WheelHit hit;
    EXPECT_FALSE(wc->GetGroundHit(hit));
    // 100 N m on 1.2 kg m^2: about 780 rpm after a second, less the wheel damping.
    EXPECT_GT(wc->rpm, 600);
    Vec3 pos;
    Quat rot;
    wc->GetWorldPose(pos, rot);
    EXPECT_NEAR(pos.y, 3 - 0.3f, 1e-3f) << "the suspension hangs fully out";
  }
  EXPECT_NEAR(car->node().position().y, 3, 1e-4f);
  // At about 780 rpm, or 82 rad/s, a brake of 1000 N m on 1.2 kg m^2 needs about 0.1 s. The wheel
  // must then stay at exactly 0 and not be driven backwards.
  drive(0, 1000);
  w.run_for(0.2f, STEP);
  for (WheelCollider* wc : wheels) EXPECT_EQ(wc->rpm, 0) << "the brake stops a free wheel";
}

TEST_F(Car, WheelOverAHoleIsNotGrounded) {
  // Ground everywhere but under the front-left wheel (x -0.8, z 1.3); the body is held
  // level, as on three wheels it would tip into the hole.
  load({object("Left", Vec3(-3, -0.5f, 0), box(Vec3(4, 1, 40))),
        object("Right", Vec3(20.5f, -0.5f, 0), box(Vec3(40, 1, 40))),
        object("Back", Vec3(-0.5f, -0.5f, -10), box(Vec3(1, 1, 20))),
        test::car("Car", Vec3(0, 0.5f, 0),
                  fmt::format(R"("constraints": {})", RigidbodyConstraints::FreezeAll))});
  // Left ends at x = -1, Right begins at 0.5, and Back fills the space between -1 and 0 only for z
  // below 0, so nothing lies under x = -0.8, z = 1.3.
  EXPECT_FALSE(wheels[0]->isGrounded);
  EXPECT_TRUE(wheels[1]->isGrounded);
  EXPECT_TRUE(wheels[2]->isGrounded);
  EXPECT_TRUE(wheels[3]->isGrounded);
}

TEST_F(Car, PullsATrailerOnABallJoint) {
  // The anchor lies 3.5 m ahead of the trailer's origin at z = -5.5, which puts the coupling at z
  // = -2, behind the car's origin.
  const std::string trailer = object(
      "Trailer", Vec3(0, 0.6f, -5.5f),
      body(600) + ", " + box(Vec3(1.8f, 0.6f, 4), R"("center": [0, 0.3, 0])") +
          R"(, {"type": "BallJoint", "connectedBody": "Car", "anchor": [0, 0.3, 3.5]})",
      "",
      object("L", Vec3(-0.8f, 0, -1), R"({"type": "WheelCollider", "radius": 0.35})") + ", " +
          object("R", Vec3(0.8f, 0, -1), R"({"type": "WheelCollider", "radius": 0.35})"));
  build({trailer});
  Object* t = w.get("Trailer");
  const Vec3 gap = car->node().position() - t->node().position();
  drive(400);
  w.run_for(3, STEP);
  // 4 x 400 N m at 0.35 m push about 1840 kg at 2.5 m/s^2, roughly 11 m in 3 s, so 8 m shows that
  // the trailer is towed without blocking the car.
  EXPECT_GT(car->node().position().z, 8);
  // The coupling holds: the trailer keeps its distance behind the car.
  EXPECT_NEAR(glm::length(car->node().position() - t->node().position()), glm::length(gap), 0.1f);
  EXPECT_NEAR(glm::dot(t->get_component<RigidBody>()->velocity, Vec3(0, 0, 1)), forward_speed(),
              0.3f);
}

}  // namespace
}  // namespace wh::test
