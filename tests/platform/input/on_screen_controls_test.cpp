// On-screen controls driven the way a player drives them: pointer events into
// the input service, through the UI's hit test, to the joystick and virtual
// input services that the game reads.
#include <gtest/gtest.h>

#include "platform/input/input.hpp"
#include "platform/input/joystick.hpp"
#include "platform/input/on_screen_stick.hpp"
#include "platform/input/virtual_input.hpp"
#include "platform/ui/ui.hpp"
#include "support/test_world.hpp"

namespace wh::test {
namespace {

// Headless the screen is 1280 x 720, the canvas' reference size: canvas units are pixels.
constexpr const char* CONTROLS = R"({"objects": [
  {"name": "Canvas", "components": [{"type": "Canvas"}], "children": [
    {"name": "Look", "components": [
      {"type": "UiRect", "anchorMin": [0.5, 0], "anchorMax": [1, 1], "sizeDelta": [0, 0]},
      {"type": "TouchDragArea"}]},
    {"name": "Stick", "position": [150, 150, 0], "components": [
      {"type": "UiRect", "anchorMin": [0, 0], "anchorMax": [0, 0], "sizeDelta": [200, 200]},
      {"type": "OnScreenStick"}]},
    {"name": "Fire", "position": [-100, 100, 0], "components": [
      {"type": "UiRect", "anchorMin": [1, 0], "anchorMax": [1, 0], "sizeDelta": [100, 100]},
      {"type": "Image"},
      {"type": "OnScreenButton", "buttonName": "Fire"}]},
    {"name": "Left", "position": [400, 100, 0], "components": [
      {"type": "UiRect", "anchorMin": [0, 0], "anchorMax": [0, 0], "sizeDelta": [100, 100]},
      {"type": "OnScreenButton", "axisName": "Horizontal", "axisValue": -1}]}]}]})";

class OnScreenControls : public ::testing::Test {
 protected:
  // The input reference is already bound when the scene is loaded here, so loading must keep the
  // same input service.
  void SetUp() override {
    w.load(CONTROLS);
    w.step();
  }
  // Asks the UI where the control is on screen, so the tests keep working if the layout above
  // changes. Canvas y grows upwards and screen y downwards. If the lookup fails, the path is
  // reported and the test goes on with (0, 0).
  Vec2 centre_of(const char* path) {
    Vec2 p{0};
    EXPECT_TRUE(w->system<Ui>().screen_point_of(*w.get(path), p)) << path;
    return p;
  }

  TestWorld w;
  Input& input = w->system<Input>();
};

TEST_F(OnScreenControls, StickDraggedRightGivesTeachHorOneAndNothingWhenReleased) {
  const Vec2 c = centre_of("/Canvas/Stick");
  EXPECT_EQ(c, Vec2(150, 720 - 150));
  input.feed_mouse_button(PointerButton::Primary, true, c);
  // The press and both moves are handled in order within one frame, and the last position counts.
  // At 180 pixels the pointer is well outside the 200-pixel-wide control, so the stick must keep
  // following the pointer that pressed it.
  input.feed_mouse_motion(c + Vec2(60, 0), {60, 0});
  input.feed_mouse_motion(c + Vec2(180, 0), {120, 0});  // past the rim
  w.step();
  EXPECT_FLOAT_EQ(Joystick::axis("teachHor"), 1.0f);
  EXPECT_EQ(Joystick::axis("teachVert"), 0.0f);

  // The second argument is the movement since the last position: from (180, 0) to (0, -100) is
  // (-180, -100).
  input.feed_mouse_motion(c + Vec2(0, -100), {-180, -100});  // up the screen
  w.step();
  EXPECT_FLOAT_EQ(Joystick::axis("teachVert"), 1.0f);
  EXPECT_EQ(Joystick::axis("teachHor"), 0.0f);

  input.feed_mouse_button(PointerButton::Primary, false, c + Vec2(0, -100));
  w.step();
  EXPECT_EQ(Joystick::axis("teachHor"), 0.0f);
  EXPECT_EQ(Joystick::axis("teachVert"), 0.0f);
  // The zeros above do not prove a release, because with no key down the device axis reads 0 as
  // well. This asks the stick itself.
  EXPECT_FALSE(w.get("/Canvas/Stick")->get_component<OnScreenStick>()->held());
  // Released, the keyboard drives the same axis again.
  input.feed_key(Key::D, true);
  // The keyboard axis is smoothed, so it needs a number of frames to reach 1; after a single frame
  // it would still be small.
  w.step(30);
  EXPECT_FLOAT_EQ(Joystick::axis("teachHor"), 1.0f);
}

TEST_F(OnScreenControls, DragAreaGivesEachFramesMovement) {
  const Vec2 at = centre_of("/Canvas/Look");
  input.feed_touch(5, PointerPhase::Down, at);
  w.step();
  input.feed_touch(5, PointerPhase::Move, at + Vec2(40, 0));
  // Both positions are measured from the touch point, so the movements are (40, 0) and then (0,
  // -8), adding up to (40, -8) and not (80, -8).
  input.feed_touch(5, PointerPhase::Move, at + Vec2(40, -8));  // and 8 up
  w.step();
  EXPECT_FLOAT_EQ(Joystick::axis("Mouse X"), 40 * 0.25f);
  EXPECT_FLOAT_EQ(Joystick::axis("Mouse Y"), 8 * 0.25f);
  input.feed_mouse_motion({10, 10}, {30, 0});  // the mouse does not count while a finger drags
  w.step();
  // The 30 pixels of mouse movement would read 7.5 if they got through. A resting finger gives 0
  // and still keeps the mouse out.
  EXPECT_EQ(Joystick::axis("Mouse X"), 0.0f);
  input.feed_touch(5, PointerPhase::Up, at + Vec2(40, -8));
  // Fed in the same frame as the lift: the mouse counts again from that very frame, with no dead
  // frame between.
  input.feed_mouse_motion({20, 10}, {10, 0});
  w.step();
  EXPECT_FLOAT_EQ(Joystick::axis("Mouse X"), 10 * 0.25f);
}

TEST_F(OnScreenControls, ButtonsHoldVirtualButtonsAndAxesWithTwoFingers) {
  input.feed_touch(1, PointerPhase::Down, centre_of("/Canvas/Fire"));
  input.feed_touch(2, PointerPhase::Down, centre_of("/Canvas/Left"));
  w.step();
  EXPECT_TRUE(VirtualInput::get_button_down("Fire"));
  // The on-screen axis gives its full value at once, without the ramp a key would have.
  EXPECT_FLOAT_EQ(VirtualInput::get_axis("Horizontal"), -1.0f);
  w.step();
  EXPECT_FALSE(VirtualInput::get_button_down("Fire"));
  EXPECT_TRUE(VirtualInput::get_button("Fire"));

  input.feed_touch(1, PointerPhase::Up, centre_of("/Canvas/Fire"));
  w.step();
  EXPECT_TRUE(VirtualInput::get_button_up("Fire"));
  EXPECT_FALSE(VirtualInput::get_button("Fire"));
  EXPECT_FLOAT_EQ(VirtualInput::get_axis("Horizontal"), -1.0f);  // the other finger still holds

  // The steering button hidden while held lets go.
  w.get("/Canvas/Left")->set_active(false);
  // Finger 2 is never lifted, so hiding the control has to end the hold by itself. Otherwise the
  // steering would stay at -1 with nothing left on screen to release it.
  w.step();
  EXPECT_EQ(VirtualInput::get_axis("Horizontal"), 0.0f);
}

TEST_F(OnScreenControls, SecondaryMouseButtonDoesNotPressControls) {
  input.feed_mouse_button(PointerButton::Secondary, true, centre_of("/Canvas/Fire"));
  w.step();
  EXPECT_FALSE(VirtualInput::get_button("Fire"));
  // The press must not capture the pointer either, as a captured pointer would stay tied to the
  // control although nothing was pressed.
  EXPECT_EQ(w->system<Ui>().captured(Input::MOUSE_POINTER), nullptr);
}

TEST(OnScreenButton, NeedsAButtonOrAnAxis) {
  TestWorld w;
  // The button here names neither a buttonName nor an axisName. That is refused while the scene
  // loads, so the mistake shows up as a message and not as a control that does nothing.
  const std::string error = w.load_error(R"({"objects": [{"name": "Canvas",
    "components": [{"type": "Canvas"}], "children": [
      {"name": "B", "components": [{"type": "OnScreenButton"}]}]}]})");
  EXPECT_NE(error.find("needs a button or an axis"), std::string::npos) << error;
}

}  // namespace
}  // namespace wh::test
