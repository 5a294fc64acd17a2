// Gamepads plugged in and out while the game runs: SDL's own events (from a
// virtual gamepad) reach the input service, a pad pulled out lets go of what
// it held, the keyboard keeps working, and a pad plugged in again works.
// With two pads, pulling one out lets go of its controls only.
#include <SDL.h>
#include <gtest/gtest.h>

#include "platform/core/log.hpp"
#include "platform/input/input.hpp"
#include "support/test_world.hpp"

namespace wh::test {
namespace {

constexpr float DT = 1.0f / 60.0f;

// A gamepad SDL believes in, driven by the test.
class VirtualPad {
 public:
  bool plug() {
    SDL_VirtualJoystickDesc d{};
    d.version = SDL_VIRTUAL_JOYSTICK_DESC_VERSION;
    d.type = SDL_JOYSTICK_TYPE_GAMECONTROLLER;
    d.naxes = SDL_CONTROLLER_AXIS_MAX;
    d.nbuttons = SDL_CONTROLLER_BUTTON_MAX;
    d.name = "Test Pad";
    const int index = SDL_JoystickAttachVirtualEx(&d);
    if (index < 0) return false;
    joystick_ = SDL_JoystickOpen(index);  // our own reference, to set its state
    return joystick_ != nullptr;
  }
  void unplug() {
    if (!joystick_) return;
    // Device indices shift when another pad goes: find this one's by its instance id.
    const SDL_JoystickID id = SDL_JoystickInstanceID(joystick_);
    SDL_JoystickClose(joystick_);
    for (int i = 0; i < SDL_NumJoysticks(); ++i)
      if (SDL_JoystickGetDeviceInstanceID(i) == id) SDL_JoystickDetachVirtual(i);
    joystick_ = nullptr;
  }
  void button(SDL_GameControllerButton b, bool down) {
    SDL_JoystickSetVirtualButton(joystick_, b, down ? 1 : 0);
  }
  void axis(SDL_GameControllerAxis a, Sint16 value) {
    SDL_JoystickSetVirtualAxis(joystick_, a, value);
  }
  ~VirtualPad() { unplug(); }

 private:
  SDL_Joystick* joystick_ = nullptr;
};

class GamepadHotplug : public ::testing::Test {
 protected:
  // SDL's events as a window's owner hands them on, then a frame.
  void frame() {
    SDL_PumpEvents();
    SDL_Event e;
    while (SDL_PollEvent(&e)) input.handle_sdl_event(&e);
    w.step(1, DT);
  }
  void key(SDL_Keycode k, bool down) {
    SDL_Event e{};
    e.type = down ? SDL_KEYDOWN : SDL_KEYUP;
    e.key.keysym.sym = k;
    input.handle_sdl_event(&e);
  }

  TestWorld w;
  Input& input = w->system<Input>();
  VirtualPad pad;
  VirtualPad second;
};

TEST_F(GamepadHotplug, APadPulledOutLetsGoAndOnePluggedInWorks) {
  ASSERT_TRUE(input.open_gamepads());
  ASSERT_TRUE(pad.plug()) << SDL_GetError();
  frame();
  EXPECT_TRUE(Log::contains(LogLevel::Info, "gamepad \"Test Pad\" connected"));
  pad.button(SDL_CONTROLLER_BUTTON_A, true);
  frame();
  EXPECT_TRUE(input.get_button_down("Jump"));
  pad.button(SDL_CONTROLLER_BUTTON_A, false);
  frame();
  EXPECT_FALSE(input.get_button("Jump"));

  // Pulled out while Fire is held and the stick pushed: nothing stays held.
  pad.button(SDL_CONTROLLER_BUTTON_RIGHTSHOULDER, true);
  pad.axis(SDL_CONTROLLER_AXIS_LEFTX, 32767);
  frame();
  ASSERT_TRUE(input.get_button("Fire"));
  ASSERT_EQ(input.get_axis_raw("Horizontal"), 1.0f);
  pad.unplug();
  frame();
  EXPECT_TRUE(Log::contains(LogLevel::Info, "gamepad disconnected"));
  EXPECT_FALSE(input.get_button("Fire"));
  EXPECT_EQ(input.get_axis_raw("Horizontal"), 0.0f);
  key(SDLK_f, true);
  frame();
  EXPECT_TRUE(input.get_button("Fire")) << "the keyboard still works";
  key(SDLK_f, false);
  frame();

  // Plugged in again during play.
  Log::clear_capture();
  ASSERT_TRUE(pad.plug()) << SDL_GetError();
  frame();
  EXPECT_TRUE(Log::contains(LogLevel::Info, "connected"));
  pad.button(SDL_CONTROLLER_BUTTON_X, true);
  frame();
  EXPECT_TRUE(input.get_button_down("Reload"));
  pad.axis(SDL_CONTROLLER_AXIS_LEFTY, -32767);
  frame();
  EXPECT_EQ(input.get_axis_raw("Vertical"), 1.0f) << "stick up drives forward";
}

TEST_F(GamepadHotplug, APadPulledOutLeavesTheOtherPadsControlsHeld) {
  ASSERT_TRUE(input.open_gamepads());
  ASSERT_TRUE(pad.plug()) << SDL_GetError();
  ASSERT_TRUE(second.plug()) << SDL_GetError();
  frame();
  // The first pad fires and steers left; the second holds Jump, steers right
  // less far and also holds Fire.
  pad.button(SDL_CONTROLLER_BUTTON_RIGHTSHOULDER, true);
  pad.axis(SDL_CONTROLLER_AXIS_LEFTX, -32767);
  second.button(SDL_CONTROLLER_BUTTON_A, true);
  second.axis(SDL_CONTROLLER_AXIS_LEFTX, 16384);
  frame();
  ASSERT_TRUE(input.get_button("Fire"));
  ASSERT_TRUE(input.get_button("Jump"));
  ASSERT_EQ(input.get_axis_raw("Horizontal"), -1.0f) << "the pad pushed furthest steers";
  second.button(SDL_CONTROLLER_BUTTON_RIGHTSHOULDER, true);
  frame();

  pad.unplug();
  frame();
  EXPECT_TRUE(Log::contains(LogLevel::Info, "gamepad disconnected"));
  EXPECT_TRUE(input.get_button("Jump")) << "the pad still plugged in keeps its button";
  EXPECT_FALSE(input.get_button_up("Jump"));
  EXPECT_TRUE(input.get_button("Fire")) << "held on the other pad too";
  EXPECT_FALSE(input.get_button_up("Fire"));
  EXPECT_NEAR(input.get_analog(AnalogAxis::PadLeftX), 0.5f, 0.01f)
      << "the other pad's stick steers now";

  // Pulling out the second lets go of the rest.
  second.unplug();
  frame();
  EXPECT_FALSE(input.get_button("Jump"));
  EXPECT_FALSE(input.get_button("Fire"));
  EXPECT_EQ(input.get_analog(AnalogAxis::PadLeftX), 0.0f);
}

}  // namespace
}  // namespace wh::test
