// The yaw turner of the physics step stands still while the game is paused.
#include "actors/cam_rotator.hpp"

#include <gtest/gtest.h>

#include "character_fixture.hpp"

namespace wh::test {
namespace {

class CamRotatorTest : public OnFootTest {
 protected:
  void SetUp() override {
    OnFootTest::SetUp();
    tw.load(scene_json({R"({"name": "Turner", "rotation": [15, 0, 0], "components": [
        {"type": "CamRotator", "m_TurnSpeed": 0.1}]})"}));
    rotator = tw->find("Turner")->get_component<CamRotator>();
    script().set_axis("Mouse X", 100);  // 10 degrees a step
  }
  Node& turner() { return tw->find("Turner")->node(); }

  CamRotator* rotator = nullptr;
};

TEST_F(CamRotatorTest, TurnsByTheLookAxisEachPhysicsStepKeepingItsTilt) {
  tw.step(1, 0.02f);  // one fixed step
  tw.step(1, 0.02f);
  EXPECT_NEAR(rotator->m_LookAngle, 20, 1e-4f);
  EXPECT_LT(degrees_between(turner().rotation(), math::euler_to_quat({15, 20, 0})), 0.01f);
}

TEST_F(CamRotatorTest, FrozenWhileTheTimeScaleIsZero) {
  tw.step(1, 0.02f);
  const Quat before = turner().rotation();
  tw->clock().set_time_scale(0);
  tw.step(10, 0.02f);
  rotator->HandleRotationMovement();  // even when called in a step of its own
  EXPECT_NEAR(rotator->m_LookAngle, 10, 1e-4f);
  EXPECT_LT(degrees_between(turner().rotation(), before), 1e-3f);
  tw->clock().set_time_scale(1);
  tw.step(1, 0.02f);
  EXPECT_NEAR(rotator->m_LookAngle, 20, 1e-4f);
}

TEST_F(CamRotatorTest, SmoothingTurnsPartWayTowardTheLookAngle) {
  rotator->m_TurnSmoothing = 10;  // factor 0.2 a step, applied twice
  tw->find("Turner")->node().set_rotation(Quat(1, 0, 0, 0));
  tw.step(1, 0.02f);
  const float turned = math::quat_to_euler(turner().rotation()).y;
  EXPECT_GT(turned, 1);
  EXPECT_LT(turned, 10);
}

}  // namespace
}  // namespace wh::test
