// The input service's feeds as events: recording what took effect, and
// replaying a record in place of the live sources.
#include "platform/input/input.hpp"

namespace wh {
namespace {

// Fields the kind does not use stay at their defaults, so two events that say the same thing
// compare equal.
InputEvent event_of(InputEvent::Kind kind) {
  InputEvent e;
  e.kind = kind;
  return e;
}

}  // namespace

// The gate in front of every change. While replaying, only events from the replay queue get
// through; whatever gets through is recorded if recording is on, so a replay can itself be
// recorded.
bool Input::pass(const InputEvent& e) {
  if (replaying_ && !applying_replay_) return false;
  if (recording_) recorded_.push_back(e);
  return true;
}

void Input::set_recording(bool on) {
  recording_ = on;
  // Cleared on both switches, so events from before the change never reach the next latch. The
  // list already latched stays readable.
  recorded_.clear();
}

void Input::replay_next_frame(const std::vector<InputEvent>& events) {
  // Appends a copy: several calls before one frame add up, in call order.
  replay_queue_.insert(replay_queue_.end(), events.begin(), events.end());
}

void Input::latch_events() {
  if (!replay_queue_.empty()) {
    // Opens the gate in pass() for the queued events only; it must close again after the loop, or
    // live events would slip into the replay.
    applying_replay_ = true;
    for (const InputEvent& e : replay_queue_) {
      // The scripted source asks pass() itself.
      const bool scripted = e.kind >= InputEvent::Kind::ScriptAxis;
      // The comparison relies on the Script kinds standing last in Kind. A device kind added after
      // ScriptAxis would bypass pass() and go unrecorded.
      if (scripted || pass(e)) apply(e);
    }
    applying_replay_ = false;
    replay_queue_.clear();
  }
  // The swap hands over this frame's events and gets the previous frame's list back, which is why
  // recorded_ must be cleared next. With recording off, the latched list becomes empty.
  latched_events_.swap(recorded_);
  recorded_.clear();
}

// Carries out an event without asking pass() for the device kinds; the callers have done that.
// Codes are enum values stored as int, so a list kept while those enums are renumbered would
// replay as different controls.
void Input::apply(const InputEvent& e) {
  using K = InputEvent::Kind;
  switch (e.kind) {
    case K::Key:
      devices_.set_control(control_of(Key(e.code)), e.down);
      break;
    case K::PadButton:
      devices_.set_pad_button(e.pad, GamepadButton(e.code), e.down);
      break;
    case K::PadAxis:
      devices_.set_pad_axis(e.pad, AnalogAxis(e.code), e.value);
      break;
    case K::PadLost:
      devices_.release_pad(e.pad);
      break;
    case K::MouseMotion:
      apply_mouse_motion(e.position, e.delta);
      break;
    case K::MouseButton:
      apply_mouse_button(PointerButton(e.code), e.down, e.position);
      break;
    case K::MouseWheel:
      devices_.add_analog(AnalogAxis::MouseWheel, e.value);
      break;
    case K::Touch:
      apply_touch(e.finger, PointerPhase(e.code), e.position);
      break;
    case K::ReleaseAll:
      apply_release_all();
      break;
    case K::ScriptAxis:
      script_.set_axis(e.name, e.value);
      break;
    case K::ScriptButton:
      script_.set_button(e.name, e.down);
      break;
    case K::ScriptPress:
      script_.press(e.name);
      break;
    case K::ScriptClear:
      script_.clear();
      break;
    case K::COUNT:
      break;
  }
}

// Like the other feeds, packs its arguments into an event and applies it at once if pass() lets it
// through; only replayed events wait for the start of a frame.
void Input::feed_key(Key k, bool down) {
  InputEvent e = event_of(InputEvent::Kind::Key);
  e.code = int(k);
  e.down = down;
  if (pass(e)) apply(e);
}

void Input::feed_gamepad_button(GamepadButton b, bool down, int pad) {
  InputEvent e = event_of(InputEvent::Kind::PadButton);
  e.pad = pad;
  e.code = int(b);
  e.down = down;
  if (pass(e)) apply(e);
}

void Input::feed_gamepad_axis(AnalogAxis a, float value, int pad) {
  InputEvent e = event_of(InputEvent::Kind::PadAxis);
  e.pad = pad;
  e.code = int(a);
  e.value = value;
  if (pass(e)) apply(e);
}

void Input::release_gamepad(int pad) {
  InputEvent e = event_of(InputEvent::Kind::PadLost);
  e.pad = pad;
  if (pass(e)) apply(e);
}

void Input::feed_mouse_motion(Vec2 position, Vec2 delta) {
  InputEvent e = event_of(InputEvent::Kind::MouseMotion);
  e.position = position;
  e.delta = delta;
  if (pass(e)) apply(e);
}

void Input::feed_mouse_button(PointerButton b, bool down, Vec2 position) {
  InputEvent e = event_of(InputEvent::Kind::MouseButton);
  e.code = int(b);
  e.down = down;
  e.position = position;
  if (pass(e)) apply(e);
}

void Input::feed_mouse_wheel(float steps) {
  InputEvent e = event_of(InputEvent::Kind::MouseWheel);
  e.value = steps;
  if (pass(e)) apply(e);
}

void Input::feed_touch(int64_t finger, PointerPhase phase, Vec2 position) {
  InputEvent e = event_of(InputEvent::Kind::Touch);
  // The event keeps the raw finger id, not a pointer id, so a replayed touch goes through the same
  // finger-to-pointer mapping as a live one.
  e.finger = finger;
  e.code = int(phase);
  e.position = position;
  if (pass(e)) apply(e);
}

void Input::release_all() {
  const InputEvent e = event_of(InputEvent::Kind::ReleaseAll);
  if (pass(e)) apply(e);
}

}  // namespace wh
