// The on-foot controls: camera-relative movement and the shared look angles.
#include "actors/player_input.hpp"

#include <gtest/gtest.h>

#include "actors/camera_controller.hpp"
#include "character_fixture.hpp"
#include "platform/render/camera.hpp"

namespace wh::test {
namespace {

// Loads a scene whose one camera, "View", can be turned freely, so that stick directions can be
// checked against any camera heading. view() looks the camera up on each call and needs an object
// of that name in the world.
class PlayerInputTest : public OnFootTest {
 protected:
  void SetUp() override {
    OnFootTest::SetUp();
    tw.load(scene_json({R"({"name": "View", "components": [{"type": "Camera"}]})"}));
  }
  Camera& view() { return *tw->find("View")->get_component<Camera>(); }
  // Steps one frame after setting both axes, so the caller reads the movement input after the
  // frame that takes them in.
  void stick(float h, float v) {
    script().set_axis("teachHor", h);
    script().set_axis("teachVert", v);
    tw.step();
  }
};

struct MoveCase {
  const char* what;
  bool with_camera;
  Vec3 camera_euler;
  float h, v;
  Vec3 expected;
};

TEST_F(PlayerInputTest, MovementFollowsTheCameraHeadingAndIsAtMostOneLong) {
  // Full deflection on both axes is 1.414 long. Cut to length 1, each part becomes 0.707, which is
  // d.
  const float d = std::sqrt(0.5f);
  const MoveCase cases[] = {
      {"no camera: world axes", false, {}, 0, 1, {0, 0, 1}},
      {"no camera, sideways", false, {}, -1, 0, {-1, 0, 0}},
      {"diagonal full deflection", false, {}, 1, 1, {d, 0, d}},
      {"half deflection keeps its size", false, {}, 0, 0.5f, {0, 0, 0.5f}},
      {"camera turned right", true, {0, 90, 0}, 0, 1, {1, 0, 0}},
      {"camera looking down at an angle", true, {40, 0, 0}, 0, 1, {0, 0, 1}},
      {"camera turned round, diagonal", true, {0, 180, 0}, 1, 1, {-d, 0, -d}},
      {"camera straight down: forward is lost", true, {90, 0, 0}, 0, 1, {0, 0, 0}},
      {"camera straight down: sideways still works", true, {90, 0, 0}, 1, 0, {1, 0, 0}},
  };
  for (const MoveCase& k : cases) {
    view().node().set_euler(k.camera_euler);
    stick(k.h, k.v);
    // A null camera selects the world axes, so the heading set above has no effect in those rows.
    const Vec3 m = PlayerInput::GetMovementInput(k.with_camera ? &view() : nullptr);
    EXPECT_NEAR(m.x, k.expected.x, 1e-4f) << k.what;
    EXPECT_NEAR(m.y, k.expected.y, 1e-4f) << k.what;
    EXPECT_NEAR(m.z, k.expected.z, 1e-4f) << k.what;
    EXPECT_LE(glm::length(m), 1.0f + 1e-6f) << k.what;
  }
}

struct LookCase {
  const char* what;
  float look, tilt;  // before
  float x, y;        // axes
  float look_after, tilt_after;
};

TEST_F(PlayerInputTest, LookAnglesWrapAndTiltStaysInsideTheLimits) {
  // At sensitivity 3 an axis value of 10 adds 3 degrees, a factor of 0.1. So 350 + 30 = 380 wraps
  // to 20, -350 - 30 = -380 wraps to -20, and a tilt of 40 + 30 = 70 stops at 45.
  const LookCase cases[] = {
      {"one unit is 0.3 degrees", 0, 0, 10, 10, 3, 3},
      {"yaw wraps past 360", 350, 0, 100, 0, 20, 0},
      {"yaw wraps below -360 and stays negative", -350, 0, -100, 0, -20, 0},
      {"yaw may be negative", 10, 0, -100, 0, -20, 0},
      {"tilt stops at 45", 40, 40, 0, 100, 40, 45},
      {"tilt stops at -75", 0, -70, 0, -100, 0, -75},
  };
  for (const LookCase& k : cases) {
    // The angles are static and outlive a call, so each row writes its own starting values instead
    // of inheriting those of the row before.
    PlayerInput::lookAngle = k.look;
    PlayerInput::tiltAngle = k.tilt;
    script().set_axis("Mouse X", k.x);
    script().set_axis("Mouse Y", k.y);
    tw.step();
    const Quat q = PlayerInput::GetMouseRotationInput(3, -75, 45);
    EXPECT_NEAR(PlayerInput::lookAngle, k.look_after, 1e-3f) << k.what;
    EXPECT_NEAR(PlayerInput::tiltAngle, k.tilt_after, 1e-3f) << k.what;
    // Tilt enters the rotation with its sign turned: a positive tilt is a negative pitch, which
    // raises the view.
    const Quat expected = math::euler_to_quat({-k.tilt_after, k.look_after, 0});
    EXPECT_LT(degrees_between(q, expected), 0.01f) << k.what;
  }
}

TEST_F(PlayerInputTest, CharacterAndCameraRigBothAdvanceTheSharedAnglesEachFrame) {
  tw.load(scene_json({ground_json(), hero_json(), R"({"name": "Rig", "children": [
      {"name": "Pivot", "children": [{"name": "Cam", "components": [
        {"type": "Camera"}, {"type": "CameraController", "target": "Hero"}]}]}]})"}));
  script().set_axis("Mouse X", 10);  // 3 degrees a call
  script().set_axis("Mouse Y", 5);
  tw.step();
  // Each call adds 10 x 0.3 = 3 degrees, so two callers make 6 a frame and 18 after three frames.
  // The sums count from 0, so the angles must be zero when the test begins.
  EXPECT_NEAR(PlayerInput::lookAngle, 6, 1e-4f) << "two callers, two additions";
  EXPECT_NEAR(PlayerInput::tiltAngle, 3, 1e-4f);
  tw.step(2);
  EXPECT_NEAR(PlayerInput::lookAngle, 18, 1e-4f);
}

TEST_F(PlayerInputTest, ButtonsReadTheDeviceButtons) {
  script().set_button("Sprint", true);
  script().press("Jump");
  tw.step();
  EXPECT_TRUE(PlayerInput::GetSprintInput());
  EXPECT_TRUE(PlayerInput::GetJumpInput());
  EXPECT_FALSE(PlayerInput::GetToggleWalkInput());
  // No new press is scripted before this step: the held button stays on, while the single press
  // has run out.
  tw.step();
  EXPECT_TRUE(PlayerInput::GetSprintInput()) << "held";
  EXPECT_FALSE(PlayerInput::GetJumpInput()) << "pressed in the frame before only";
  script().press("Toggle Walk");
  tw.step();
  EXPECT_TRUE(PlayerInput::GetToggleWalkInput());
}

}  // namespace
}  // namespace wh::test
