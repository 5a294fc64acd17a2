#pragma once
// Named axis values put up by on-screen controls, each under its owner (the
// control), for the joystick and virtual input services. A control is
// "active" while a finger or the mouse works it; an idle control does not
// hide the device axis of the same name.
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace wh {

class AxisRegistry {
 public:
  // A position-like value (a stick's deflection): holds until set again.
  void set(const void* owner, std::string_view name, float value, bool active);
  // A movement (a drag area's motion): adds up until latch(), then reads for one frame.
  void add(const void* owner, std::string_view name, float delta, bool active);
  // At a frame's start: the movements added since the last frame become this frame's values.
  void latch();
  // Drops every value the owner put up (the control went away).
  void remove(const void* owner);
  // The largest-magnitude value of the active controls of that name, if any is active.
  std::optional<float> active_value(std::string_view name) const;
  bool registered(std::string_view name) const;

 private:
  struct Entry {
    const void* owner;
    std::string name;
    float value;
    bool active;
    bool movement = false;
    float pending = 0;
  };
  Entry& entry(const void* owner, std::string_view name);
  std::vector<Entry> entries_;
};

}  // namespace wh
