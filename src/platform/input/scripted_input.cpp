/*
 * Keeps scripted axes and buttons by name and lets the gate refuse a change before it is stored.
 * Button changes only set what is wanted; latch() turns that into held, down and up by comparing
 * with the state before, so it has to run once a frame for the edges to last one frame. Axis
 * values are stored directly, outside latch().
 */
#include "platform/input/scripted_input.hpp"

namespace wh {

bool ScriptedInput::pass(InputEvent::Kind kind, std::string_view name, float value, bool down) {
  if (!gate_) return true;
  InputEvent e;
  e.kind = kind;
  e.name = std::string(name);
  e.value = value;
  e.down = down;
  return gate_(e);
}

void ScriptedInput::set_axis(std::string_view name, float value) {
  auto it = axes_.find(name);
  // Holding an axis where it is changes nothing: no event (records stay small).
  if (it != axes_.end() && it->second == value) return;
  if (!pass(InputEvent::Kind::ScriptAxis, name, value)) return;
  if (it == axes_.end())
    axes_.emplace(std::string(name), value);
  else
    it->second = value;
}

void ScriptedInput::set_button(std::string_view name, bool held) {
  if (pass(InputEvent::Kind::ScriptButton, name, 0, held)) hold(name, held);
}

void ScriptedInput::hold(std::string_view name, bool held) {
  Button* b = find_button(name);
  if (!b) b = &buttons_.emplace(std::string(name), Button{}).first->second;
  b->want = held;
  // Cancels the pending release of an earlier press(), so a set_button(true) after it keeps the
  // button held.
  b->release_after_latch = false;
}

void ScriptedInput::press(std::string_view name) {
  if (!pass(InputEvent::Kind::ScriptPress, name)) return;
  hold(name, true);
  // Comes after hold(), which clears this flag and also makes the entry, so the lookup cannot give
  // null.
  find_button(name)->release_after_latch = true;
}

void ScriptedInput::clear() {
  if (!pass(InputEvent::Kind::ScriptClear, {})) return;
  // Entries are zeroed, not erased: knows() stays true for them, and a held button still reports
  // up at the next latch().
  for (auto& [_, v] : axes_) v = 0;
  for (auto& [_, b] : buttons_) b.want = b.release_after_latch = false;
}

void ScriptedInput::latch() {
  for (auto& [_, b] : buttons_) {
    const bool was = b.held;
    b.held = b.want;
    b.down = b.held && !was;
    b.up = !b.held && was;
    // Dropped only after `held` has taken it: for a button that was up, press() gives down at this
    // latch and up at the next.
    if (b.release_after_latch) b.want = b.release_after_latch = false;
  }
}

float ScriptedInput::axis(std::string_view name) const {
  auto it = axes_.find(name);
  return it == axes_.end() ? 0.0f : it->second;
}

bool ScriptedInput::held(std::string_view name) const {
  const Button* b = find_button(name);
  return b && b->held;
}

bool ScriptedInput::went_down(std::string_view name) const {
  const Button* b = find_button(name);
  return b && b->down;
}

bool ScriptedInput::went_up(std::string_view name) const {
  const Button* b = find_button(name);
  return b && b->up;
}

bool ScriptedInput::knows(std::string_view name) const {
  return axes_.find(name) != axes_.end() || find_button(name) != nullptr;
}

ScriptedInput::Button* ScriptedInput::find_button(std::string_view name) {
  auto it = buttons_.find(name);
  return it == buttons_.end() ? nullptr : &it->second;
}

const ScriptedInput::Button* ScriptedInput::find_button(std::string_view name) const {
  auto it = buttons_.find(name);
  return it == buttons_.end() ? nullptr : &it->second;
}

}  // namespace wh
