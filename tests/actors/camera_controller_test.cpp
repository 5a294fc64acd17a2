// The third-person follow rig: rig (yaw, position), pivot (tilt), camera.
#include "actors/camera_controller.hpp"

#include <gtest/gtest.h>

#include <fmt/format.h>

#include "actors/player_input.hpp"
#include "character_fixture.hpp"

namespace wh::test {
namespace {

// Puts a Rig > Pivot > Cam chain at the origin and a Target 5 units away (3, 0, 4). The fields are
// JSON members without a leading comma, which is added here. The camera starts with a turn of its
// own so that a test can see it cleared.
std::string rig_scene(std::string_view controller_fields) {
  return fmt::format(R"({{"objects": [
    {{"name": "Target", "position": [3, 0, 4]}},
    {{"name": "Rig", "children": [{{"name": "Pivot", "position": [0, 1.6, 0], "children": [
      {{"name": "Cam", "position": [0.4, 0, -2.5], "rotation": [10, 20, 0], "components": [
        {{"type": "Camera"}}, {{"type": "CameraController"{}}}]}}]}}]}}]}})",
                     controller_fields.empty() ? "" : ", " + std::string(controller_fields));
}

class CameraControllerTest : public OnFootTest {
 protected:
  Node& node(std::string_view name) { return tw->find(name)->node(); }
  // The axes are set once and keep their values through all the steps, so the look angle grows
  // with every frame until a limit stops it.
  void look(float x, float y, int frames = 1) {
    script().set_axis("Mouse X", x);
    script().set_axis("Mouse Y", y);
    tw.step(frames);
  }
};

TEST_F(CameraControllerTest, WithoutATargetTheRigNeitherTurnsNorMoves) {
  // The scene holds an object called Target, but the controller is not told to follow it, so the
  // look input must have no effect either.
  tw.load(rig_scene(""));
  look(100, 50, 5);
  EXPECT_EQ(node("Rig").position(), Vec3(0));
  EXPECT_LT(degrees_between(node("Rig").rotation(), Quat(1, 0, 0, 0)), 1e-3f);
  EXPECT_LT(degrees_between(node("Pivot").rotation(), Quat(1, 0, 0, 0)), 1e-3f);
  EXPECT_LT(degrees_between(node("Cam").local_rotation(), Quat(1, 0, 0, 0)), 1e-3f)
      << "the camera's own turn is cleared at start-up";
}

TEST_F(CameraControllerTest, WithoutSmoothingRigAndPivotTakeTheLookRotationInTheSameFrame) {
  tw.load(rig_scene(R"("target": "Target", "rotationSmoothing": 0)"));
  look(100, 50);  // 30 degrees of yaw, 15 of tilt (pitch -15)
  EXPECT_LT(degrees_between(node("Rig").local_rotation(), math::euler_to_quat({0, 30, 0})), 0.01f);
  EXPECT_LT(degrees_between(node("Pivot").local_rotation(), math::euler_to_quat({-15, 0, 0})),
            0.01f);
  // The rig caught up with the target (no position smoothing by default).
  EXPECT_LT(glm::distance(node("Rig").position(), Vec3(3, 0, 4)), 0.01f);
}

TEST_F(CameraControllerTest, WithSmoothingTheRigTurnsPartWayEachFrame) {
  tw.load(rig_scene(R"("target": "Target", "rotationSmoothing": 6)"));
  look(100, 0);  // target yaw 30, factor 6/60
  // One frame covers 6/60 = 0.1 of the way, which is 3 of the 30 degrees.
  EXPECT_NEAR(math::angle_between(node("Rig").local_rotation(), Quat(1, 0, 0, 0)), 3, 0.05f);
}

TEST_F(CameraControllerTest, TiltSeenByTheRigStaysInsideTheLookLimits) {
  tw.load(rig_scene(R"("target": "Target", "rotationSmoothing": 0)"));
  // The second frame would already reach 60, so the remaining ones show that the limit of 45
  // holds. The pivot's pitch has the opposite sign to the tilt angle.
  look(0, 100, 5);  // 30 degrees a frame
  EXPECT_FLOAT_EQ(PlayerInput::tiltAngle, 45);
  EXPECT_LT(degrees_between(node("Pivot").local_rotation(), math::euler_to_quat({-45, 0, 0})),
            0.01f);
  // Steps of -30 lead from 45 over 15, -15 and -45 to -75 on the fourth frame; the other six push
  // against the lower limit.
  look(0, -100, 10);
  EXPECT_FLOAT_EQ(PlayerInput::tiltAngle, -75);
  EXPECT_LT(degrees_between(node("Pivot").local_rotation(), math::euler_to_quat({75, 0, 0})),
            0.01f);
}

TEST_F(CameraControllerTest, PositionFollowIsDampedBySmoothingTime) {
  tw.load(rig_scene(R"("target": "Target", "catchSpeedDamp": 0.5)"));
  tw.step();
  // The rig starts 5 units away, so a distance above 4 means it covered less than 1 unit in this
  // frame.
  const float first = glm::distance(node("Rig").position(), Vec3(3, 0, 4));
  EXPECT_GT(first, 4.0f) << "half a second of smoothing: barely moved after one frame";
  // Five seconds is ten times the smoothing time, enough for the rig to arrive.
  tw.run_for(5);
  EXPECT_LT(glm::distance(node("Rig").position(), Vec3(3, 0, 4)), 0.01f);
}

// Each load must fail with a message that names the field at fault; searching for the name keeps
// the test independent of the rest of the wording.
TEST(CameraControllerCheck, RangesOfTheTuningFieldsAreEnforced) {
  TestWorld tw;
  EXPECT_NE(tw.load_error(rig_scene(R"("catchSpeedDamp": 2)")).find("catchSpeedDamp"),
            std::string::npos);
  EXPECT_NE(tw.load_error(rig_scene(R"("rotationSmoothing": 31)")).find("rotationSmoothing"),
            std::string::npos);
}

}  // namespace
}  // namespace wh::test
