// SDL's side of the input service: translates window events into device
// events and owns the opened game controllers.
#include <SDL.h>

#include <optional>
#include <unordered_map>

#include "platform/core/log.hpp"
#include "platform/input/input.hpp"

namespace wh {

// Keyed by SDL's instance id, because that is how button, axis and removal events name their pad.
// Created on first need, by open_gamepads() or by the first pad that arrives.
struct Input::SdlDevices {
  std::unordered_map<SDL_JoystickID, SDL_GameController*> pads;
  bool subsystem = false;

  ~SdlDevices() {
    // Controllers are closed before their subsystem shuts down, and the subsystem is quit only if
    // open_gamepads() started it.
    for (auto& [_, pad] : pads) SDL_GameControllerClose(pad);
    if (subsystem) SDL_QuitSubSystem(SDL_INIT_GAMECONTROLLER);
  }
};

// Defined here because SdlDevices is complete only in this file; code that sees just the header
// could not delete it properly.
void Input::SdlDevicesDeleter::operator()(SdlDevices* d) const {
  delete d;
}

namespace {

std::optional<Key> key_of(SDL_Keycode k) {
  // The three ranges rely on both sides being contiguous: SDL's codes for a-z, 0-9 and F1-F12 are,
  // and Key must keep the same runs in the same order. SDLK_c is 2 past SDLK_a, so it becomes the
  // key 2 past Key::A.
  if (k >= SDLK_a && k <= SDLK_z) return Key(int(Key::A) + (k - SDLK_a));
  if (k >= SDLK_0 && k <= SDLK_9) return Key(int(Key::Num0) + (k - SDLK_0));
  if (k >= SDLK_F1 && k <= SDLK_F12) return Key(int(Key::F1) + (k - SDLK_F1));
  switch (k) {
    case SDLK_SPACE:
      return Key::Space;
    case SDLK_ESCAPE:
    case SDLK_AC_BACK:
      return Key::Escape;  // a phone's back button is the back key
    case SDLK_RETURN:
    case SDLK_KP_ENTER:
      return Key::Return;
    case SDLK_TAB:
      return Key::Tab;
    case SDLK_BACKSPACE:
      return Key::Backspace;
    case SDLK_UP:
      return Key::Up;
    case SDLK_DOWN:
      return Key::Down;
    case SDLK_LEFT:
      return Key::Left;
    case SDLK_RIGHT:
      return Key::Right;
    case SDLK_LSHIFT:
      return Key::LeftShift;
    case SDLK_RSHIFT:
      return Key::RightShift;
    case SDLK_LCTRL:
      return Key::LeftCtrl;
    case SDLK_RCTRL:
      return Key::RightCtrl;
    case SDLK_LALT:
      return Key::LeftAlt;
    case SDLK_RALT:
      return Key::RightAlt;
    default:
      // A key without a counterpart gives nullopt, and handle_sdl_event() drops it without feeding
      // anything.
      return std::nullopt;
  }
}

std::optional<PointerButton> pointer_button_of(uint8_t b) {
  switch (b) {
    case SDL_BUTTON_LEFT:
      return PointerButton::Primary;
    case SDL_BUTTON_RIGHT:
      return PointerButton::Secondary;
    case SDL_BUTTON_MIDDLE:
      return PointerButton::Middle;
    default:
      return std::nullopt;
  }
}

// Spelled out case by case rather than cast, so GamepadButton may be numbered independently of
// SDL.
std::optional<GamepadButton> pad_button_of(uint8_t b) {
  switch (b) {
    case SDL_CONTROLLER_BUTTON_A:
      return GamepadButton::A;
    case SDL_CONTROLLER_BUTTON_B:
      return GamepadButton::B;
    case SDL_CONTROLLER_BUTTON_X:
      return GamepadButton::X;
    case SDL_CONTROLLER_BUTTON_Y:
      return GamepadButton::Y;
    case SDL_CONTROLLER_BUTTON_BACK:
      return GamepadButton::Back;
    case SDL_CONTROLLER_BUTTON_GUIDE:
      return GamepadButton::Guide;
    case SDL_CONTROLLER_BUTTON_START:
      return GamepadButton::Start;
    case SDL_CONTROLLER_BUTTON_LEFTSTICK:
      return GamepadButton::LeftStick;
    case SDL_CONTROLLER_BUTTON_RIGHTSTICK:
      return GamepadButton::RightStick;
    case SDL_CONTROLLER_BUTTON_LEFTSHOULDER:
      return GamepadButton::LeftShoulder;
    case SDL_CONTROLLER_BUTTON_RIGHTSHOULDER:
      return GamepadButton::RightShoulder;
    case SDL_CONTROLLER_BUTTON_DPAD_UP:
      return GamepadButton::DpadUp;
    case SDL_CONTROLLER_BUTTON_DPAD_DOWN:
      return GamepadButton::DpadDown;
    case SDL_CONTROLLER_BUTTON_DPAD_LEFT:
      return GamepadButton::DpadLeft;
    case SDL_CONTROLLER_BUTTON_DPAD_RIGHT:
      return GamepadButton::DpadRight;
    default:
      return std::nullopt;
  }
}

std::optional<AnalogAxis> pad_axis_of(uint8_t a) {
  switch (a) {
    case SDL_CONTROLLER_AXIS_LEFTX:
      return AnalogAxis::PadLeftX;
    case SDL_CONTROLLER_AXIS_LEFTY:
      return AnalogAxis::PadLeftY;
    case SDL_CONTROLLER_AXIS_RIGHTX:
      return AnalogAxis::PadRightX;
    case SDL_CONTROLLER_AXIS_RIGHTY:
      return AnalogAxis::PadRightY;
    case SDL_CONTROLLER_AXIS_TRIGGERLEFT:
      return AnalogAxis::PadLeftTrigger;
    case SDL_CONTROLLER_AXIS_TRIGGERRIGHT:
      return AnalogAxis::PadRightTrigger;
    default:
      return std::nullopt;
  }
}

// Touch positions come normalised to the window; the rest of the input service works in pixels.
Vec2 touch_position(const SDL_TouchFingerEvent& t) {
  int w = 0, h = 0;
  // In an 800 by 600 window a touch at 0.5, 0.25 lands at 400, 150. If the window is not found the
  // size stays 0 and the touch lands at the origin.
  if (SDL_Window* win = SDL_GetWindowFromID(t.windowID)) SDL_GetWindowSize(win, &w, &h);
  return {t.x * float(w), t.y * float(h)};
}

const char* pad_name(SDL_GameController* pad) {
  const char* name = SDL_GameControllerName(pad);
  // SDL returns null for a controller it has no name for; the log gets text either way.
  return name ? name : "unnamed";
}

}  // namespace

bool Input::open_gamepads() {
  if (!sdl_) sdl_.reset(new SdlDevices);
  // Makes repeated calls harmless: SDL counts each subsystem start, and the destructor undoes just
  // one.
  if (sdl_->subsystem) return true;
  // On failure the flag stays false, so a later call tries again.
  if (SDL_InitSubSystem(SDL_INIT_GAMECONTROLLER) != 0) {
    Log::warning("input: no gamepad support ({}); keyboard, mouse and touch still work",
                 SDL_GetError());
    return false;
  }
  sdl_->subsystem = true;  // pads already plugged in arrive as "device added" events
  return true;
}

void Input::handle_sdl_event(const void* sdl_event) {
  const SDL_Event& e = *static_cast<const SDL_Event*>(sdl_event);
  switch (e.type) {
    case SDL_KEYDOWN:
    case SDL_KEYUP:
      // The keycode follows the keyboard layout, so Key::A is the key that types "a", wherever it
      // sits. Auto-repeat also arrives as SDL_KEYDOWN and is fed as a further press.
      if (auto k = key_of(e.key.keysym.sym)) feed_key(*k, e.type == SDL_KEYDOWN);
      break;
    case SDL_MOUSEMOTION:
      if (e.motion.which == SDL_TOUCH_MOUSEID) break;  // touches arrive as finger events too
      feed_mouse_motion({float(e.motion.x), float(e.motion.y)},
                        {float(e.motion.xrel), float(e.motion.yrel)});
      break;
    case SDL_MOUSEBUTTONDOWN:
    case SDL_MOUSEBUTTONUP:
      // Otherwise one tap would press twice, once as a touch and once as the mouse's primary
      // button.
      if (e.button.which == SDL_TOUCH_MOUSEID) break;
      if (auto b = pointer_button_of(e.button.button))
        feed_mouse_button(*b, e.type == SDL_MOUSEBUTTONDOWN,
                          {float(e.button.x), float(e.button.y)});
      break;
    case SDL_MOUSEWHEEL:
      feed_mouse_wheel(e.wheel.preciseY);
      break;
    case SDL_FINGERDOWN:
      feed_touch(e.tfinger.fingerId, PointerPhase::Down, touch_position(e.tfinger));
      break;
    case SDL_FINGERMOTION:
      feed_touch(e.tfinger.fingerId, PointerPhase::Move, touch_position(e.tfinger));
      break;
    case SDL_FINGERUP:
      feed_touch(e.tfinger.fingerId, PointerPhase::Up, touch_position(e.tfinger));
      break;
    case SDL_CONTROLLERDEVICEADDED:
      if (!sdl_) sdl_.reset(new SdlDevices);
      // Here "which" is a device index, while in the other controller events it is an instance id.
      // The id is therefore asked of the opened pad before it is stored; a pad that fails to open
      // is left out.
      if (SDL_GameController* pad = SDL_GameControllerOpen(e.cdevice.which)) {
        sdl_->pads[SDL_JoystickInstanceID(SDL_GameControllerGetJoystick(pad))] = pad;
        Log::info("input: gamepad \"{}\" connected", pad_name(pad));
      }
      break;
    case SDL_CONTROLLERDEVICEREMOVED:
      // Only a pad opened above is handled. Its handle is closed directly rather than through an
      // event, so it is freed during a replay too, when pass() drops the release_gamepad() that
      // follows.
      if (sdl_ && sdl_->pads.count(e.cdevice.which)) {
        SDL_GameControllerClose(sdl_->pads[e.cdevice.which]);
        sdl_->pads.erase(e.cdevice.which);
        release_gamepad(e.cdevice.which);
        Log::info("input: gamepad disconnected");
      }
      break;
    case SDL_CONTROLLERBUTTONDOWN:
    case SDL_CONTROLLERBUTTONUP:
      // The instance id travels with each button and axis event, so that release_gamepad() can
      // later let go of just this pad's controls.
      if (auto b = pad_button_of(e.cbutton.button))
        feed_gamepad_button(*b, e.type == SDL_CONTROLLERBUTTONDOWN, e.cbutton.which);
      break;
    case SDL_CONTROLLERAXISMOTION:
      // SDL reports axes as 16-bit integers; dividing scales them to floats, so 32767 becomes 1
      // and 16384 about 0.5. No dead zone is applied here, since each map entry has its own.
      if (auto a = pad_axis_of(e.caxis.axis))
        feed_gamepad_axis(*a, float(e.caxis.value) / 32767.0f, e.caxis.which);
      break;
    case SDL_WINDOWEVENT:
      // Keys released while another window has focus never arrive: let go of everything.
      if (e.window.event == SDL_WINDOWEVENT_FOCUS_LOST) release_all();
      break;
    default:
      break;
  }
}

}  // namespace wh
