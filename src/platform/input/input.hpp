#pragma once
// The input service: named axes and buttons of the input map, keys, pointer
// buttons, pointers and the scripted source, read once at the start of each
// frame (`world.system<Input>()`).
//
// Devices: whoever owns the window pumps SDL's events and hands each one to
// handle_sdl_event(); open_gamepads() starts SDL's game controller support.
// Without a window nothing arrives and every device reads as untouched; the
// feed_* calls inject device events directly (tests, the autopilot's taps).
//
// Screen coordinates are window pixels with the origin at the top-left corner
// and +y down. Pointer 0 is the mouse; touches are pointers 1, 2, ...
// Each frame's presses, moves and releases of the touches and of the mouse's
// primary button go on to the UI (when there is one) right after they are
// read, so on-screen controls have this frame's pointer before the game runs.
#include <memory>
#include <set>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "platform/core/math.hpp"
#include "platform/core/system.hpp"
#include "platform/input/device_state.hpp"
#include "platform/input/input_event.hpp"
#include "platform/input/input_map.hpp"
#include "platform/input/scripted_input.hpp"

namespace wh {

class AdStage;

enum class PointerPhase : uint8_t { Down, Move, Up };

struct PointerEvent {
  int pointer = 0;
  PointerPhase phase = PointerPhase::Down;
  PointerButton button = PointerButton::Primary;  // touches use Primary
  Vec2 position{0};
};

struct Pointer {
  int id = 0;
  Vec2 position{0};
  Vec2 delta{0};  // moved since the last frame
  bool held = false;
};

class Input : public System {
 public:
  static constexpr int MOUSE_POINTER = 0;
  static constexpr int ORDER = -100;  // before the UI, which hit-tests this frame's pointers

  explicit Input(World& world);
  ~Input() override;
  int order() const override { return ORDER; }
  void begin_frame() override;

  // The map: content/input.json when the world starts; false with a message if refused.
  bool load_map(const std::filesystem::path& file, std::string* error = nullptr);
  void set_map(InputMap map);
  const InputMap& map() const { return map_; }

  // Named axes and buttons. An unknown name reads 0 / false and is logged once.
  float get_axis(std::string_view name) const;
  float get_axis_raw(std::string_view name) const;
  bool get_button(std::string_view name) const;
  bool get_button_down(std::string_view name) const;  // in this frame
  bool get_button_up(std::string_view name) const;    // in this frame
  bool has_name(std::string_view name) const;

  // Keys; Escape is the back key (Android's back arrives as Escape).
  bool get_key(Key k) const { return !blocked() && devices_.held(control_of(k)); }
  bool get_key_down(Key k) const { return !blocked() && devices_.went_down(control_of(k)); }
  bool get_key_up(Key k) const { return !blocked() && devices_.went_up(control_of(k)); }
  // Pointer buttons: the mouse's, and Primary for any touch.
  bool get_pointer_button(PointerButton b) const {
    return !blocked() && devices_.held(control_of(b));
  }
  bool get_pointer_button_down(PointerButton b) const {
    return !blocked() && devices_.went_down(control_of(b));
  }
  bool get_pointer_button_up(PointerButton b) const {
    return !blocked() && devices_.went_up(control_of(b));
  }
  bool get_gamepad_button(GamepadButton b) const {
    return !blocked() && devices_.held(control_of(b));
  }
  bool get_gamepad_button_down(GamepadButton b) const {
    return !blocked() && devices_.went_down(control_of(b));
  }
  // A gamepad axis as the device reports it (-1..1; triggers 0..1), or the
  // mouse's movement this frame.
  float get_analog(AnalogAxis a) const { return blocked() ? 0 : devices_.analog(a); }
  // A full-screen ad is up: the game hears nothing.
  bool blocked() const;

  // The mouse, or the last touch that moved.
  Vec2 pointer_position() const { return pointer_position_; }
  // Pointers on the screen this frame, and what they did since the last frame, in order.
  const std::vector<Pointer>& pointers() const { return pointers_; }
  const std::vector<PointerEvent>& pointer_events() const { return events_; }

  ScriptedInput& script() { return script_; }

  // Device events (SDL_Event*; SDL stays out of this header).
  void handle_sdl_event(const void* sdl_event);
  bool open_gamepads();

  void feed_key(Key k, bool down);
  // A gamepad's events name the pad (SDL's instance id); one pad plugged in may leave it 0.
  void feed_gamepad_button(GamepadButton b, bool down, int pad = 0);
  void feed_gamepad_axis(AnalogAxis a, float value, int pad = 0);
  void feed_mouse_motion(Vec2 position, Vec2 delta);
  void feed_mouse_button(PointerButton b, bool down, Vec2 position);
  void feed_mouse_wheel(float steps);
  void feed_touch(int64_t finger, PointerPhase phase, Vec2 position);
  void release_all();
  // That pad was pulled out: what it held lets go; other pads keep theirs.
  void release_gamepad(int pad = 0);

  // Recording and replay. Every feed above and every change of the scripted
  // source is an InputEvent. Recording keeps the events that took effect;
  // after a frame, latched_events() are those its start latched, in order.
  // Replaying drops live events: the ones handed to replay_next_frame() take
  // effect at the next frame's start instead, as if they had just arrived.
  void set_recording(bool on);
  void set_replaying(bool on) { replaying_ = on; }
  bool replaying() const { return replaying_; }
  void replay_next_frame(const std::vector<InputEvent>& events);
  const std::vector<InputEvent>& latched_events() const { return latched_events_; }

 private:
  struct LivePointer {
    int id = 0;
    Vec2 position{0};
    Vec2 latched{0};
    bool held = false;
  };
  struct SdlDevices;
  struct SdlDevicesDeleter {
    void operator()(SdlDevices* d) const;  // with SDL, in input_sdl.cpp
  };

  float entry_value(size_t index) const;
  float entry_raw(size_t index) const;
  float analog_value(const InputEntry& e) const;
  float target_of(const InputEntry& e) const;
  bool entry_held(const InputEntry& e) const;
  bool entry_down(const InputEntry& e) const;
  bool entry_up(const InputEntry& e) const;
  void smooth_axes(float dt);
  void latch_pointers();
  void route_pointers_to_ui() const;
  bool known(std::string_view name) const;
  LivePointer& live_pointer(int id);
  int touch_pointer(int64_t finger, bool make);
  void update_touch_button();
  // Recording and replay, in input_replay.cpp.
  bool pass(const InputEvent& e);
  void apply(const InputEvent& e);
  void latch_events();
  void apply_mouse_motion(Vec2 position, Vec2 delta);
  void apply_mouse_button(PointerButton b, bool down, Vec2 position);
  void apply_touch(int64_t finger, PointerPhase phase, Vec2 position);
  void apply_release_all();

  World& world_;
  InputMap map_;
  std::vector<float> smoothed_;  // per map entry
  DeviceState devices_;
  ScriptedInput script_;
  std::vector<LivePointer> live_pointers_;
  std::vector<std::pair<int64_t, int>> touches_;  // finger -> pointer id
  std::vector<PointerEvent> pending_events_;
  std::vector<PointerEvent> events_;
  std::vector<Pointer> pointers_;
  Vec2 pointer_position_{0};
  bool mouse_primary_ = false;
  bool recording_ = false;
  bool replaying_ = false;
  bool applying_replay_ = false;
  std::vector<InputEvent> recorded_;  // since the last latch
  std::vector<InputEvent> replay_queue_;
  std::vector<InputEvent> latched_events_;
  const AdStage* ads_ = nullptr;  // looked up each frame
  mutable std::set<std::string, std::less<>> warned_;
  std::unique_ptr<SdlDevices, SdlDevicesDeleter> sdl_;
};

}  // namespace wh
