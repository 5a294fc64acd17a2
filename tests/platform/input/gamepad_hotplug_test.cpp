// Gamepads plugged in and out while the game runs: SDL's own events (from a
// virtual gamepad) reach the input service, a pad pulled out lets go of what
// it held, the keyboard keeps working, and a pad plugged in again works.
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
    index_ = SDL_JoystickAttachVirtualEx(&d);
    if (index_ < 0) return false;
    joystick_ = SDL_JoystickOpen(index_);  // our own reference, to set its state
    return joystick_ != nullptr;
  }
  void unplug() {
    if (joystick_) SDL_JoystickClose(joystick_);
    if (index_ >= 0) SDL_JoystickDetachVirtual(index_);
    joystick_ = nullptr;
    index_ = -1;
  }
  void button(SDL_GameControllerButton b, bool down) {
    SDL_JoystickSetVirtualButton(joystick_, b, down ? 1 : 0);
  }
  void axis(SDL_GameControllerAxis a, Sint16 value) {
    SDL_JoystickSetVirtualAxis(joystick_, a, value);
  }
  ~VirtualPad() { unplug(); }

 private:
  int index_ = -1;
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

}  // namespace
}  // namespace wh::test
