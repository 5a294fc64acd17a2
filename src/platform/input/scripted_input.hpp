#pragma once
// A scripted source of named axes and buttons, for tests and the autopilot.
// It sits beside the devices: a scripted axis counts like one more device
// axis of that name, a scripted button like one more control bound to it.
// Changes take effect at the next frame's start, as device events do.
#include <functional>
#include <string>
#include <string_view>
#include <unordered_map>

#include "platform/input/input_event.hpp"

namespace wh {

class ScriptedInput {
 public:
  // Holds the axis at `value` until changed; 0 lets go of it.
  void set_axis(std::string_view name, float value);
  // Holds (true) or releases (false) the button.
  void set_button(std::string_view name, bool held);
  // Presses the button for one frame: down in the next frame, up in the one after.
  void press(std::string_view name);
  // Lets go of every scripted axis and button.
  void clear();

  // Every change asks the gate first (the input service records and replays
  // through it); a change the gate refuses does not happen.
  using Gate = std::function<bool(const InputEvent&)>;
  void set_gate(Gate gate) { gate_ = std::move(gate); }

  void latch();

  float axis(std::string_view name) const;
  bool held(std::string_view name) const;
  bool went_down(std::string_view name) const;
  bool went_up(std::string_view name) const;
  bool knows(std::string_view name) const;

 private:
  struct Button {
    bool want = false;
    bool release_after_latch = false;
    bool held = false;
    bool down = false;
    bool up = false;
  };
  struct Hash {
    using is_transparent = void;
    size_t operator()(std::string_view s) const { return std::hash<std::string_view>{}(s); }
  };
  template <class V>
  using Table = std::unordered_map<std::string, V, Hash, std::equal_to<>>;

  bool pass(InputEvent::Kind kind, std::string_view name, float value = 0, bool down = false);
  void hold(std::string_view name, bool held);
  Button* find_button(std::string_view name);
  const Button* find_button(std::string_view name) const;

  Table<float> axes_;
  Table<Button> buttons_;
  Gate gate_;
};

}  // namespace wh
