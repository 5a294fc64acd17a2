/*
 * Checks a trailer towed by the test car on the simulated physics: it must find its tractor
 * through the joint, brake when the tractor brakes and stay coupled on the move. SetUp loads a new
 * scene for each test. The tests then feed the scripted input, step the world at 50 frames a
 * second and read the trailer's wheel colliders.
 */
#include "actors/trailer_controller.hpp"

#include <gtest/gtest.h>

#include "platform/input/input.hpp"
#include "platform/physics/wheel_collider.hpp"
#include "vehicle_fixture.hpp"

namespace wh::test {
namespace {

class Trailer : public ::testing::Test {
 protected:
  void SetUp() override {
    TestCar options;
    options.trailer = true;
    w.load(test_car_scene(options));
    trailer = w.get("Trailer")->get_component<TrailerController>();
  }
  WheelCollider& wheel(const char* name) {
    return *w.get(std::string("/Trailer/") + name)->get_component<WheelCollider>();
  }
  void frame() { w->step(1.0f / 50); }

  TestWorld w;
  TrailerController* trailer = nullptr;
  const char* wheels[4] = {"TL1", "TR1", "TL2", "TR2"};
};

TEST_F(Trailer, FindsItsTractorThroughTheJoint) {
  frame();
  EXPECT_EQ(trailer->tractor.get(), w.get("Car"));
  EXPECT_NE(trailer->joint.get(), nullptr);
  EXPECT_EQ(trailer->axleNo, 4) << "two axles, four wheels";
}

TEST_F(Trailer, BrakesWithItsTractorAndRollsFreelyOtherwise) {
  Input& input = w->system<Input>();
  frame();
  for (const char* name : wheels) {
    EXPECT_EQ(wheel(name).brakeTorque, 0) << name;
    EXPECT_EQ(wheel(name).motorTorque, TrailerController::ROLLING_TORQUE) << name;
  }
  // Two frames pass before the check, so the trailer need not react within the very frame that
  // reads the input.
  input.script().set_axis("Jump", 1);
  frame();
  frame();
  // Stops here if the tractor is not braking, since the wheel torques below would then say nothing
  // about the trailer.
  ASSERT_TRUE(test_car(w).brake);
  for (const char* name : wheels)
    EXPECT_EQ(wheel(name).brakeTorque, 100000.0f / 4) << "a quarter per wheel: " << name;
  input.script().set_axis("Jump", 0);
  frame();
  frame();
  for (const char* name : wheels) EXPECT_EQ(wheel(name).brakeTorque, 0) << name;
}

TEST_F(Trailer, FollowsTheTractorAndItsWheelModelsFollowTheColliders) {
  w->system<Input>().script().set_axis("Vertical", 1);
  w.run_for(6, 1.0f / 50);
  const Vec3 car = w.get("Car")->node().position();
  const Vec3 towed = w.get("Trailer")->node().position();
  EXPECT_GT(car.z, 20);
  // Accepts 4.6 to 5.8 m between the two origins, which leaves room for play in the joint.
  EXPECT_NEAR(glm::length(car - towed), 5.2f, 0.6f) << "still coupled";
  for (const char* name : wheels) {
    Vec3 p;
    Quat q;
    wheel(name).GetWorldPose(p, q);
    const Object* visual = w.get(std::string("/Trailer/") + name + "Visual");
    EXPECT_LT(glm::length(visual->node().position() - p), 0.4f) << name;
  }
}

}  // namespace
}  // namespace wh::test
