// When the on-screen controls show: always, never, or after a touch until a
// key or a gamepad is used. Device events go in through the input service, as
// a player's would; what shows is what the UI draws and hits.
#include <gtest/gtest.h>

#include "platform/input/input.hpp"
#include "platform/input/on_screen_controls.hpp"
#include "platform/input/virtual_input.hpp"
#include "platform/ui/ui.hpp"
#include "support/test_world.hpp"

namespace wh::test {
namespace {

using Mode = wh::OnScreenControls::Mode;

// A driving button (an on-screen control, with a label below it) and the
// pause button (an ordinary button, always there).
constexpr const char* SCENE = R"({"objects": [
  {"name": "Canvas", "components": [{"type": "Canvas"}], "children": [
    {"name": "Gas", "position": [-100, 100, 0], "components": [
      {"type": "UiRect", "anchorMin": [1, 0], "anchorMax": [1, 0], "sizeDelta": [120, 120]},
      {"type": "Image"},
      {"type": "OnScreenButton", "axisName": "Vertical", "axisValue": 1}], "children": [
      {"name": "Label", "components": [{"type": "UiRect"}, {"type": "Text", "text": "GAS"}]}]},
    {"name": "Pause", "position": [100, -100, 0], "components": [
      {"type": "UiRect", "anchorMin": [0, 1], "anchorMax": [0, 1], "sizeDelta": [100, 100]},
      {"type": "Image"}, {"type": "Button"}]}]}]})";

class OnScreenVisibility : public ::testing::Test {
 protected:
  void SetUp() override {
    w.load(SCENE);
    w.step();
    ASSERT_TRUE(ui().screen_point_of(*w.get("/Canvas/Gas"), gas_));
  }
  Ui& ui() { return w->system<Ui>(); }
  wh::OnScreenControls& controls() { return w->system<wh::OnScreenControls>(); }
  // What a player sees: the control and its label drawn and hit, the pause button always.
  bool shown() {
    UiBox box;
    const bool drawn = ui().box_of(*w.get("/Canvas/Gas"), box);
    EXPECT_EQ(ui().box_of(*w.get("/Canvas/Gas/Label"), box), drawn);
    EXPECT_TRUE(ui().box_of(*w.get("/Canvas/Pause"), box));
    const Object* hit = ui().hit_test(gas_).object;
    EXPECT_EQ(hit != nullptr, drawn) << "hit where it is drawn, and only there";
    return drawn && w->app().on_screen_controls_shown;
  }
  void key() {
    input.feed_key(Key::W, true);
    w.step();
    input.feed_key(Key::W, false);
    w.step();
  }
  // A finger down and up on the gas pedal; whether it drove "Vertical" while down.
  bool touch_gas() {
    input.feed_touch(7, PointerPhase::Down, gas_);
    w.step();
    const bool pressed = VirtualInput::get_axis("Vertical") == 1.0f;
    input.feed_touch(7, PointerPhase::Up, gas_);
    w.step();
    return pressed;
  }

  TestWorld w;
  Input& input = w->system<Input>();
  Vec2 gas_{0};
};

TEST_F(OnScreenVisibility, AutomaticShowsThemAfterATouchAndHidesThemAfterKeysOrAGamepad) {
  controls().set_mode(Mode::Automatic);
  EXPECT_TRUE(shown()) << "there from the start, as on a phone";
  EXPECT_TRUE(touch_gas());

  key();
  EXPECT_FALSE(shown()) << "hidden after a key";
  // The mouse is neither: a click changes nothing.
  input.feed_mouse_button(PointerButton::Primary, true, gas_);
  w.step();
  input.feed_mouse_button(PointerButton::Primary, false, gas_);
  w.step();
  EXPECT_FALSE(shown());
  EXPECT_EQ(VirtualInput::get_axis("Vertical"), 0.0f) << "a hidden pedal takes no click";

  // The touch that brings them back lands where nothing was shown yet.
  EXPECT_FALSE(touch_gas());
  EXPECT_TRUE(shown()) << "shown after a touch";
  EXPECT_TRUE(touch_gas());

  input.feed_gamepad_button(GamepadButton::A, true);
  w.step();
  EXPECT_FALSE(shown()) << "hidden after a gamepad button";
  EXPECT_FALSE(touch_gas());
  EXPECT_TRUE(shown());
  input.feed_gamepad_axis(AnalogAxis::PadLeftX, 0.1f);  // a stick at rest, drifting
  w.step();
  EXPECT_TRUE(shown());
  input.feed_gamepad_axis(AnalogAxis::PadLeftX, -0.9f);
  w.step();
  EXPECT_FALSE(shown()) << "hidden after a stick is pushed";
}

TEST_F(OnScreenVisibility, AlwaysAndNeverHoldWhateverIsUsed) {
  controls().set_mode(Mode::Always);
  key();
  EXPECT_TRUE(shown());
  EXPECT_TRUE(touch_gas());

  controls().set_mode(Mode::Never);
  EXPECT_FALSE(shown()) << "at once";
  EXPECT_FALSE(touch_gas());
  EXPECT_FALSE(shown());

  // Back to automatic after a touch: shown.
  controls().set_mode(Mode::Automatic);
  EXPECT_TRUE(shown());
}

TEST_F(OnScreenVisibility, APedalHeldWhenTheyHideDrivesUntilItIsReleased) {
  controls().set_mode(Mode::Automatic);
  input.feed_touch(3, PointerPhase::Down, gas_);
  w.step();
  ASSERT_EQ(VirtualInput::get_axis("Vertical"), 1.0f);
  input.feed_key(Key::Space, true);
  w.step();
  EXPECT_FALSE(shown());
  EXPECT_EQ(VirtualInput::get_axis("Vertical"), 1.0f);
  input.feed_touch(3, PointerPhase::Up, gas_);
  w.step();
  EXPECT_EQ(VirtualInput::get_axis("Vertical"), 0.0f) << "released, not stuck down";
}

}  // namespace
}  // namespace wh::test
