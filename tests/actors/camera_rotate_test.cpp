// The showcase camera: pointer drags spin it with inertia, the secondary
// button toggles the zoom.
#include "actors/camera_rotate.hpp"

#include <gtest/gtest.h>

#include "character_fixture.hpp"
#include "platform/input/input.hpp"
#include "platform/render/camera.hpp"

namespace wh::test {
namespace {

class CameraRotateTest : public OnFootTest {
 protected:
  // CameraRotate sits on one object and moves the camera of another, named by "cam". That camera
  // starts 8 units from the vertical axis at height 3, and a spin about the axis must keep both
  // values.
  void SetUp() override {
    OnFootTest::SetUp();
    tw.load(scene_json(
        {R"({"name": "Show", "components": [{"type": "CameraRotate", "cam": "ShowCam"}]})",
         R"({"name": "ShowCam", "position": [0, 3, -8], "components": [
                            {"type": "Camera", "fieldOfView": 40}]})"}));
    rotate = tw->find("Show")->get_component<CameraRotate>();
  }
  Input& input() { return tw->system<Input>(); }
  Node& cam() { return tw->find("ShowCam")->node(); }

  CameraRotate* rotate = nullptr;
};

TEST_F(CameraRotateTest, DragSpinsAboutTheOriginAndTheSpinDecaysAfterRelease) {
  // The axis is set before any button goes down, so the first step shows that pointer motion alone
  // adds no velocity.
  script().set_axis("Mouse X", 4);  // |4|^1.5 = 8 degrees a frame added
  tw.step();
  EXPECT_FLOAT_EQ(rotate->rotationVelocity.x, 0) << "no button held";
  input().feed_mouse_button(PointerButton::Primary, true, {10, 10});
  tw.step();
  const float decay = 1 - 10.0f / 60.0f;
  // The 8 degrees are added and then decayed within the same frame: 8 * 5/6 = 6.667.
  EXPECT_NEAR(rotate->rotationVelocity.x, 8 * decay, 1e-4f);
  // "Mouse X" still reads 4 after the release, so the pure decay checked below also proves that
  // motion counts only while the button is held. The first pass goes from 6.667 to 5.556.
  input().feed_mouse_button(PointerButton::Primary, false, {10, 10});
  const float radius = glm::length(Vec2(cam().position().x, cam().position().z));
  float v = rotate->rotationVelocity.x;
  for (int i = 0; i < 5; ++i) {
    const Vec3 before = cam().position();
    tw.step();
    EXPECT_NEAR(rotate->rotationVelocity.x, v * decay, 1e-4f);
    v = rotate->rotationVelocity.x;
    EXPECT_GT(glm::distance(cam().position(), before), 0.01f) << "still spinning";
    EXPECT_NEAR(glm::length(Vec2(cam().position().x, cam().position().z)), radius, 1e-3f);
    EXPECT_NEAR(cam().position().y, 3, 1e-5f);
  }
}

TEST_F(CameraRotateTest, DragsAreIgnoredWhileAButtonIsBeingClicked) {
  // The flag is raised before the press, so no frame of the drag can slip through.
  rotate->clickingButton = true;
  script().set_axis("Mouse X", 4);
  input().feed_mouse_button(PointerButton::Primary, true, {10, 10});
  tw.step(3);
  EXPECT_FLOAT_EQ(rotate->rotationVelocity.x, 0);
}

TEST_F(CameraRotateTest, SecondaryPressTogglesTheZoomReachedGradually) {
  Camera& view = *tw->find("ShowCam")->get_component<Camera>();
  input().feed_mouse_button(PointerButton::Secondary, true, {10, 10});
  tw.step();
  EXPECT_TRUE(rotate->isZoomed);
  // One frame closes 5/60 of the gap of 18 degrees, giving 38.5.
  EXPECT_NEAR(view.fieldOfView, 40 + (22 - 40) * 5.0f / 60.0f, 1e-3f);
  tw.step(5);
  EXPECT_TRUE(rotate->isZoomed) << "held is not pressed again";
  input().feed_mouse_button(PointerButton::Secondary, false, {10, 10});
  // At 1/12 of the remaining gap per frame, three seconds leave far less than the tolerance of
  // 0.01.
  tw.run_for(3);
  EXPECT_NEAR(view.fieldOfView, 22, 0.01f);
  // The button was released in between, which makes this a new press; without the release it would
  // still count as held.
  input().feed_mouse_button(PointerButton::Secondary, true, {10, 10});
  tw.step();
  EXPECT_FALSE(rotate->isZoomed);
  tw.run_for(3);
  EXPECT_NEAR(view.fieldOfView, 40, 0.01f);
}

}  // namespace
}  // namespace wh::test
