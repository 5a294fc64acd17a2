// The on-screen steering wheel driven by a finger through the input service
// and the UI's hit test: the angle turned is the steering axis, released it is
// back at the centre.
#include <gtest/gtest.h>

#include <cmath>

#include "platform/input/input.hpp"
#include "platform/input/on_screen_wheel.hpp"
#include "platform/input/virtual_input.hpp"
#include "platform/ui/ui.hpp"
#include "support/test_world.hpp"

namespace wh::test {
namespace {

// Headless the screen is the canvas' reference size: canvas units are pixels.
constexpr const char* SCENE = R"({"objects": [
  {"name": "Canvas", "components": [{"type": "Canvas"}], "children": [
    {"name": "Wheel", "position": [300, 300, 0], "components": [
      {"type": "UiRect", "anchorMin": [0, 0], "anchorMax": [0, 0], "sizeDelta": [300, 300]},
      {"type": "OnScreenWheel", "axisName": "Horizontal", "maxAngle": 120}]}]}]})";

class OnScreenWheelTest : public ::testing::Test {
 protected:
  void SetUp() override {
    w.load(SCENE);
    w.step();
    wheel_ = w.get("/Canvas/Wheel");
    ASSERT_TRUE(w->system<Ui>().box_of(*wheel_, box_));
  }
  // The screen point `degrees` clockwise from the top of the wheel, `out` of its radius out.
  Vec2 at(float degrees, float out = 0.8f) {
    const float a = degrees * 3.14159265f / 180.0f;
    const float r = box_.size().x / 2 * out;
    return w->system<Ui>().to_screen(box_, box_.centre() + Vec2(std::sin(a), std::cos(a)) * r);
  }
  // The finger moves round the rim in steps, as a drag arrives frame by frame.
  void drag(float from, float to, float step = 15) {
    const float dir = to > from ? 1.0f : -1.0f;
    for (float d = from + dir * step; dir * (to - d) > -1e-3f; d += dir * step) {
      input.feed_touch(finger, PointerPhase::Move, at(d));
      w.step();
    }
  }
  float steering() { return VirtualInput::get_axis("Horizontal"); }

  TestWorld w;
  Input& input = w->system<Input>();
  Object* wheel_ = nullptr;
  UiBox box_;
  static constexpr int64_t finger = 4;
};

TEST_F(OnScreenWheelTest, TurningItSteersInProportionAndLettingGoRecentresIt) {
  input.feed_touch(finger, PointerPhase::Down, at(0));
  w.step();
  EXPECT_EQ(steering(), 0.0f) << "taking hold turns nothing";
  drag(0, 30);
  EXPECT_NEAR(steering(), 0.25f, 0.01f);
  drag(30, 60);
  EXPECT_NEAR(steering(), 0.5f, 0.01f) << "twice the turn, twice the steering";
  drag(60, -30);
  EXPECT_NEAR(steering(), -0.25f, 0.01f) << "turned back past the centre: left";
  drag(-30, -170);
  EXPECT_FLOAT_EQ(steering(), -1.0f) << "full lock at 120 degrees, no further";
  EXPECT_FLOAT_EQ(wheel_->get_component<OnScreenWheel>()->angle(), -120.0f);

  input.feed_touch(finger, PointerPhase::Up, at(-170));
  w.step();
  EXPECT_EQ(steering(), 0.0f);
  EXPECT_EQ(wheel_->get_component<OnScreenWheel>()->angle(), 0.0f) << "back at the centre";
  // Let go, the keyboard steers the same axis again.
  input.feed_key(Key::D, true);
  w.step(30);
  EXPECT_FLOAT_EQ(steering(), 1.0f);
}

TEST_F(OnScreenWheelTest, ItTurnsTheShortWayRoundTheBottomAndNotAtAllThroughTheMiddle) {
  input.feed_touch(finger, PointerPhase::Down, at(120));
  w.step();
  drag(120, 240);  // through the bottom of the wheel
  EXPECT_FLOAT_EQ(steering(), 1.0f);
  drag(240, 210);
  EXPECT_NEAR(steering(), 0.75f, 0.01f);

  // Through the middle and out on the other side: no jump of half a turn.
  input.feed_touch(finger, PointerPhase::Move, at(0, 0.05f));
  w.step();
  input.feed_touch(finger, PointerPhase::Move, at(30));
  w.step();
  EXPECT_NEAR(steering(), 0.75f, 0.01f);
  drag(30, 0);
  EXPECT_NEAR(steering(), 0.5f, 0.01f) << "and it turns from there";
}

}  // namespace
}  // namespace wh::test
