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
  void set(const void* owner, std::string_view name, float value, bool active);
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
  };
  std::vector<Entry> entries_;
};

}  // namespace wh
