// The joystick and virtual input services: on-screen controls win while worked,
// and the device axis or button of the same name answers otherwise.
#include "platform/input/virtual_input.hpp"

#include <gtest/gtest.h>

#include "platform/input/input.hpp"
#include "platform/input/joystick.hpp"
#include "support/test_world.hpp"

namespace wh::test {
namespace {

constexpr float DT = 1.0f / 60.0f;

TEST(Joystick, ActiveStickWinsAndIdleStickFallsBackToTheDevice) {
  TestWorld w;
  Input& input = w->system<Input>();
  Joystick& joystick = w->system<Joystick>();
  int stick = 0, area = 0;  // two controls, told apart by their address

  input.feed_key(Key::D, true);
  w.step(1, DT);
  EXPECT_FLOAT_EQ(Joystick::axis("teachHor"), input.get_axis("teachHor"));

  joystick.set(&stick, "teachHor", -0.6f, true);
  EXPECT_FLOAT_EQ(Joystick::axis("teachHor"), -0.6f);
  joystick.set(&area, "teachHor", 0.9f, true);  // two working controls: the larger magnitude
  EXPECT_FLOAT_EQ(Joystick::axis("teachHor"), 0.9f);
  joystick.set(&area, "teachHor", 0.0f, false);
  joystick.set(&stick, "teachHor", 0.0f, false);  // released: the keyboard again
  EXPECT_TRUE(joystick.registered("teachHor"));
  EXPECT_FLOAT_EQ(Joystick::axis("teachHor"), input.get_axis("teachHor"));
  joystick.set(&stick, "teachHor", 0.0f, true);  // held still at the centre: 0, not the device
  EXPECT_EQ(Joystick::axis("teachHor"), 0.0f);
  joystick.remove(&stick);
  joystick.remove(&area);
  EXPECT_FALSE(joystick.registered("teachHor"));
}

TEST(Joystick, DragMovementReadsForOneFrame) {
  TestWorld w;
  Input& input = w->system<Input>();
  Joystick& joystick = w->system<Joystick>();
  int area = 0;
  joystick.add(&area, "Mouse X", 3.0f, true);
  joystick.add(&area, "Mouse X", 2.0f, true);
  EXPECT_EQ(Joystick::axis("Mouse X"), 0.0f);  // movement counts from the next frame's start
  w.step(1, DT);
  EXPECT_FLOAT_EQ(Joystick::axis("Mouse X"), 5.0f);
  w.step(1, DT);
  EXPECT_EQ(Joystick::axis("Mouse X"), 0.0f);  // held still: no movement, and not the mouse
  input.feed_mouse_motion({50, 50}, {8, 0});
  joystick.add(&area, "Mouse X", 0.0f, false);  // lifted: the mouse again
  w.step(1, DT);
  EXPECT_FLOAT_EQ(Joystick::axis("Mouse X"), 2.0f);
}

TEST(VirtualInput, OnScreenButtonEdgesAndDeviceFallback) {
  TestWorld w;
  Input& input = w->system<Input>();
  VirtualInput& virt = w->system<VirtualInput>();
  int fire_button = 0;

  virt.press(&fire_button, "Fire");
  EXPECT_FALSE(VirtualInput::get_button_down("Fire"));  // seen from the next frame's start
  w.step(1, DT);
  EXPECT_TRUE(VirtualInput::get_button_down("Fire"));
  EXPECT_TRUE(VirtualInput::get_button("Fire"));
  w.step(1, DT);
  EXPECT_FALSE(VirtualInput::get_button_down("Fire"));
  EXPECT_TRUE(VirtualInput::get_button("Fire"));
  virt.release(&fire_button, "Fire");
  w.step(1, DT);
  EXPECT_TRUE(VirtualInput::get_button_up("Fire"));
  EXPECT_FALSE(VirtualInput::get_button("Fire"));

  // No control pressed: the device button of the same name.
  input.feed_key(Key::R, true);
  w.step(1, DT);
  EXPECT_TRUE(VirtualInput::get_button_down("Reload"));

  // A control removed while held lets go in the next frame.
  virt.press(&fire_button, "Fire");
  w.step(1, DT);
  virt.remove(&fire_button);
  w.step(1, DT);
  EXPECT_TRUE(VirtualInput::get_button_up("Fire"));
  EXPECT_FALSE(VirtualInput::get_button("Fire"));
}

TEST(VirtualInput, AxesFallBackToTheDeviceAxisOfTheSameName) {
  TestWorld w;
  Input& input = w->system<Input>();
  VirtualInput& virt = w->system<VirtualInput>();
  int pedal = 0, brake = 0;

  input.feed_key(Key::Space, true);  // the hand brake reads the axis "Jump"
  input.feed_key(Key::Down, true);
  w.step(1, DT);
  EXPECT_FLOAT_EQ(VirtualInput::get_axis("Jump"), 1.0f);
  EXPECT_LT(VirtualInput::get_axis("Vertical"), 0.0f);

  virt.set_axis(&pedal, "Vertical", 1.0f, true);
  virt.set_axis(&brake, "Jump", 0.0f, false);  // registered, not pressed: the device answers
  EXPECT_FLOAT_EQ(VirtualInput::get_axis("Vertical"), 1.0f);
  EXPECT_FLOAT_EQ(VirtualInput::get_axis("Jump"), 1.0f);
  virt.set_axis(&pedal, "Vertical", 0.0f, false);
  EXPECT_FLOAT_EQ(VirtualInput::get_axis("Vertical"), input.get_axis("Vertical"));
}

}  // namespace
}  // namespace wh::test
