/*
 * Reads a named axis: an active on-screen value wins, even at 0, and the device axis answers only
 * without one.
 */
#include "platform/input/joystick.hpp"

#include "platform/core/world.hpp"
#include "platform/input/input.hpp"

namespace wh {

Joystick::Joystick(World& world) : input_(world.system<Input>()) {}

float Joystick::axis(std::string_view name) {
  return world().system<Joystick>().value(name);
}

float Joystick::value(std::string_view name) const {
  if (auto v = axes_.active_value(name)) return *v;
  return input_.get_axis(name);
}

}  // namespace wh
