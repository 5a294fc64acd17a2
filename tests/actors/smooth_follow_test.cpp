// The vehicle chase camera behind a body that turns and rises on the real physics.
#include "actors/smooth_follow.hpp"

#include <gtest/gtest.h>

#include "character_fixture.hpp"
#include "platform/physics/rigid_body.hpp"

namespace wh::test {
namespace {

constexpr const char* VEHICLE = R"({"name": "Vehicle", "position": [5, 0.5, 2], "components": [
  {"type": "RigidBody", "mass": 1200, "constraints": 80},
  {"type": "BoxCollider", "size": [2, 1, 4]}]})";
constexpr const char* CAMERA = R"({"name": "Chase", "position": [5, 5.5, -8], "components": [
  {"type": "Camera"}, {"type": "SmoothFollow", "target": "Vehicle"}]})";

class SmoothFollowTest : public OnFootTest {
 protected:
  void SetUp() override {
    OnFootTest::SetUp();
    tw.load(scene_json({ground_json(), VEHICLE, CAMERA}));
    body = tw->find("Vehicle")->get_component<RigidBody>();
  }
  Node& vehicle() { return tw->find("Vehicle")->node(); }
  Node& chase() { return tw->find("Chase")->node(); }
  // Turns the body on the spot about the vertical for `seconds`.
  void spin(float rate, float seconds) {
    for (float t = 0; t < seconds; t += 1.0f / 60) {
      body->angularVelocity = {0, rate, 0};
      tw.step();
    }
    // Contacts of a box spun on the ground push it sideways a little; stop that too.
    body->angularVelocity = Vec3(0);
    body->velocity = Vec3(0);
  }
  void expect_settled_behind() {
    const Vec3 v = vehicle().position();
    Vec3 flat_forward = vehicle().forward();
    flat_forward.y = 0;
    flat_forward = glm::normalize(flat_forward);
    const Vec3 c = chase().position();
    EXPECT_NEAR(c.y - v.y, 5, 0.02f);
    EXPECT_LT(glm::distance(Vec3(c.x, 0, c.z), Vec3(v.x, 0, v.z) - flat_forward * 10.0f), 0.05f)
        << "camera " << c.x << " " << c.y << " " << c.z << ", vehicle " << v.x << " " << v.y << " "
        << v.z << " facing " << flat_forward.x << " " << flat_forward.z;
    const Vec3 to_target = glm::normalize(v - c);
    EXPECT_GT(glm::dot(chase().forward(), to_target), 0.9999f) << "looking at the vehicle";
  }

  RigidBody* body = nullptr;
};

TEST_F(SmoothFollowTest, SettlesTenBehindAndFiveAboveATurningVehicle) {
  tw.run_for(4);
  expect_settled_behind();

  spin(1.5f, 1.0f);  // about 86 degrees to the right
  const float vehicle_yaw = vehicle().euler().y;
  ASSERT_GT(vehicle_yaw, 60);
  const float camera_yaw = math::quat_to_euler(chase().rotation()).y;
  EXPECT_GT(math::delta_angle(camera_yaw, vehicle_yaw), 20) << "the heading lags behind the turn";

  tw.run_for(5);
  expect_settled_behind();
}

TEST_F(SmoothFollowTest, HeadingAndHeightCatchUpAtTheirRatesInsteadOfJumping) {
  tw.run_for(4);
  body->isKinematic = true;
  const Vec3 start = vehicle().position();
  const float camera_y = chase().position().y;
  body->MovePosition(start + Vec3(0, 1, 0));  // over a bump
  tw.step(1, 0.02f);
  ASSERT_NEAR(vehicle().position().y, start.y + 1, 1e-3f);
  // One frame of 0.02 s at rate 2: 4 % of the one metre.
  EXPECT_NEAR(chase().position().y - camera_y, 0.04f, 0.005f);
  tw.run_for(4);
  EXPECT_NEAR(chase().position().y, start.y + 6, 0.01f);

  body->MoveRotation(math::euler_to_quat({0, 90, 0}));
  tw.step(1, 0.02f);
  // Rate 3 over 0.02 s: 6 % of the 90 degrees.
  EXPECT_NEAR(math::quat_to_euler(chase().rotation()).y, 5.4f, 0.3f);
}

TEST_F(SmoothFollowTest, SchedulesItsTargetSettingAndDoesNothingWithoutATarget) {
  SmoothFollow* follow = tw->find("Chase")->get_component<SmoothFollow>();
  tw.step();
  EXPECT_TRUE(follow->is_invoking("SetCameraTargets"));
  tw.run_for(0.7f);
  EXPECT_FALSE(follow->is_invoking("SetCameraTargets"));
  follow->target = ObjRef();
  const Vec3 at = chase().position();
  tw.step(10);
  EXPECT_EQ(chase().position(), at);
}

}  // namespace
}  // namespace wh::test
