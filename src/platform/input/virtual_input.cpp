/*
 * Merges what on-screen controls report with the device's input. Controls change a button's live
 * and pending flags through press, release and remove, while begin_frame alone copies them into
 * held, down and up, the flags the queries read. The static getters look the service up in the
 * current world and forward to those queries.
 */
#include "platform/input/virtual_input.hpp"

#include <algorithm>

#include "platform/core/world.hpp"
#include "platform/input/input.hpp"

namespace wh {

VirtualInput::VirtualInput(World& world) : input_(world.system<Input>()) {}

float VirtualInput::get_axis(std::string_view name) {
  return world().system<VirtualInput>().axis_value(name);
}
bool VirtualInput::get_button(std::string_view name) {
  return world().system<VirtualInput>().button_held(name);
}
bool VirtualInput::get_button_down(std::string_view name) {
  return world().system<VirtualInput>().button_down(name);
}
bool VirtualInput::get_button_up(std::string_view name) {
  return world().system<VirtualInput>().button_up(name);
}

void VirtualInput::begin_frame() {
  axes_.latch();
  // A tap that starts and ends between two frames leaves both pending flags set, so down and up
  // are true together while held is false, and the tap is not lost.
  for (Button& b : buttons_) {
    b.down = b.pending_down;
    b.up = b.pending_up;
    b.held = b.live;
    b.pending_down = b.pending_up = false;
  }
  // A control that went away and whose release has been seen is forgotten.
  std::erase_if(buttons_, [](const Button& b) { return !b.owner && !b.held && !b.up; });
}

float VirtualInput::axis_value(std::string_view name) const {
  if (auto v = axes_.active_value(name)) return *v;
  return input_.get_axis(name);
}

// Several controls may share a name, so one match is enough: the name stays held until the last of
// them lets go.
bool VirtualInput::any(std::string_view name, bool Button::*flag) const {
  return std::any_of(buttons_.begin(), buttons_.end(),
                     [&](const Button& b) { return b.*flag && b.name == name; });
}

bool VirtualInput::button_held(std::string_view name) const {
  return any(name, &Button::held) || input_.get_button(name);
}

bool VirtualInput::button_down(std::string_view name) const {
  return any(name, &Button::down) || input_.get_button_down(name);
}

bool VirtualInput::button_up(std::string_view name) const {
  return any(name, &Button::up) || input_.get_button_up(name);
}

// The reference points into the vector and is valid until the next insertion or erasure.
VirtualInput::Button& VirtualInput::button(const void* owner, std::string_view name) {
  for (Button& b : buttons_)
    if (b.owner == owner && b.name == name) return b;
  buttons_.push_back({owner, std::string(name)});
  return buttons_.back();
}

void VirtualInput::press(const void* owner, std::string_view name) {
  Button& b = button(owner, name);
  // Repeated presses of a live button must not raise a second down edge.
  if (b.live) return;
  b.live = true;
  b.pending_down = true;
}

void VirtualInput::release(const void* owner, std::string_view name) {
  Button& b = button(owner, name);
  if (!b.live) return;
  b.live = false;
  b.pending_up = true;
}

void VirtualInput::remove(const void* owner) {
  axes_.remove(owner);
  // Held buttons of a vanished control go up in the next frame; the owner key is cleared so a
  // new control at the same address starts afresh.
  for (Button& b : buttons_) {
    if (b.owner != owner) continue;
    if (b.live) b.pending_up = true;
    b.live = false;
    b.owner = nullptr;
  }
}

}  // namespace wh
