#pragma once
// The on-screen joystick service: named axes ("teachHor", "teachVert",
// "Mouse X", "Mouse Y") fed by on-screen sticks and touch-drag areas. While no
// control of a name is being worked, the name reads the device axis of the
// same name, so a keyboard, mouse or gamepad drives the same code.
#include <string_view>

#include "platform/core/system.hpp"
#include "platform/input/axis_registry.hpp"

namespace wh {

class Input;

class Joystick : public System {
 public:
  static constexpr int ORDER = 100;  // after the input service and the UI

  explicit Joystick(World& world);
  int order() const override { return ORDER; }
  void begin_frame() override { axes_.latch(); }

  // The axis of the current world's joystick service (game code).
  static float axis(std::string_view name);
  float value(std::string_view name) const;
  bool registered(std::string_view name) const { return axes_.registered(name); }

  // On-screen controls report their value, and whether a pointer works them, under their own key.
  // Sticks set a deflection; drag areas add movement, which reads for the next frame only.
  void set(const void* owner, std::string_view name, float value, bool active) {
    axes_.set(owner, name, value, active);
  }
  void add(const void* owner, std::string_view name, float delta, bool active) {
    axes_.add(owner, name, delta, active);
  }
  void remove(const void* owner) { axes_.remove(owner); }

 private:
  Input& input_;
  AxisRegistry axes_;
};

}  // namespace wh
