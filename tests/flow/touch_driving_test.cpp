// The touch screen's steering in a level: the player's choice of buttons or
// wheel shows at once, and both, with the pedals, drive the same input names
// that the cars read, through a finger on the screen.
#include <gtest/gtest.h>

#include <cmath>

#include "flow/game_manager.hpp"
#include "flow/preferences.hpp"
#include "flow/settings.hpp"
#include "flow/touch_driving.hpp"
#include "menu_fixture.hpp"
#include "platform/input/input.hpp"
#include "platform/input/on_screen_wheel.hpp"
#include "platform/input/virtual_input.hpp"
#include "platform/ui/ui.hpp"

namespace wh::test {
namespace {

constexpr const char* CONTROLS = "Canvas/pnGamePlay/CarControls";

class TouchDrivingTest : public ::testing::Test {
 protected:
  void SetUp() override {
    start_fresh_run(w);
    Settings::set(w.world(), Settings::Key::TouchSteering, 1);
    // A level that opens on the road, with no conversation over the controls.
    Preferences::Instance().set_Level(2);
    enter(w, "GamePlay");
    ASSERT_NE(GameManager::Instance, nullptr);
    GameManager::Instance->ShowCarControls();
    w.run_for(1.5f);
  }
  std::string path(const char* control) { return std::string(CONTROLS) + "/" + control; }
  bool shown(const char* control) { return active(w.world(), path(control)); }
  // Holds a finger on a control; what `read` gives while it is held, and after.
  template <class Read>
  std::pair<float, float> hold(const char* control, Read read) {
    Vec2 p;
    EXPECT_TRUE(w->system<Ui>().screen_point_of(*find_path(w.world(), path(control)), p));
    Input& input = w->system<Input>();
    input.feed_touch(2, PointerPhase::Down, p);
    w.step();
    const float held = read();
    input.feed_touch(2, PointerPhase::Up, p);
    w.step();
    return {held, read()};
  }

  TestWorld w;
};

TEST_F(TouchDrivingTest, TheWheelAndThePedalsDriveTheSteeringAndThrottleAxes) {
  EXPECT_TRUE(shown("Wheel"));
  EXPECT_FALSE(shown("Left"));
  EXPECT_FALSE(shown("Right"));

  // A finger takes the wheel at its top and turns it 60 degrees to the right.
  UiBox box;
  Ui& ui = w->system<Ui>();
  ASSERT_TRUE(ui.box_of(*find_path(w.world(), path("Wheel")), box));
  const auto rim = [&](float degrees) {
    const float a = degrees * 3.14159265f / 180.0f;
    return ui.to_screen(box, box.centre() + Vec2(std::sin(a), std::cos(a)) * (box.size().x * 0.4f));
  };
  Input& input = w->system<Input>();
  input.feed_touch(3, PointerPhase::Down, rim(0));
  w.step();
  for (float d = 10; d <= 60; d += 10) {
    input.feed_touch(3, PointerPhase::Move, rim(d));
    w.step();
  }
  EXPECT_NEAR(VirtualInput::get_axis("Horizontal"), 0.5f, 0.01f);
  input.feed_touch(3, PointerPhase::Up, rim(60));
  w.step();
  EXPECT_EQ(VirtualInput::get_axis("Horizontal"), 0.0f);

  const auto vertical = [] { return VirtualInput::get_axis("Vertical"); };
  EXPECT_EQ(hold("Accelerate", vertical), std::make_pair(1.0f, 0.0f));
  EXPECT_EQ(hold("Brake", vertical), std::make_pair(-1.0f, 0.0f));
  const auto hand_brake = [] { return VirtualInput::get_axis("Jump"); };
  EXPECT_EQ(hold("HandBrake", hand_brake), std::make_pair(1.0f, 0.0f));
}

TEST_F(TouchDrivingTest, TheChoiceShowsAtOnceInARunningLevel) {
  Settings::set(w.world(), Settings::Key::TouchSteering, 0);
  EXPECT_FALSE(shown("Wheel"));
  EXPECT_TRUE(shown("Left"));
  const auto horizontal = [] { return VirtualInput::get_axis("Horizontal"); };
  EXPECT_EQ(hold("Left", horizontal), std::make_pair(-1.0f, 0.0f));
  EXPECT_EQ(hold("Right", horizontal), std::make_pair(1.0f, 0.0f));

  Settings::set(w.world(), Settings::Key::TouchSteering, 1);
  EXPECT_TRUE(shown("Wheel"));
  EXPECT_FALSE(shown("Right"));
}

}  // namespace
}  // namespace wh::test
