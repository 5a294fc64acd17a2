/*
 * Answers named axis and button queries by combining the device state with values from script_,
 * and keeps the pointers for mouse and touch. The apply_ methods record events into live state and
 * pending_events_; begin_frame() then latches all of it, smooths the button-driven axes and passes
 * the primary pointer's events to the UI. Queries read the latched state, so their answers hold
 * for the frame. While an ad overlay is active, named queries return 0 or false.
 */
#include "platform/input/input.hpp"

#include <algorithm>
#include <cmath>

#include "platform/core/log.hpp"
#include "platform/core/world.hpp"
#include "platform/services/ad_stage.hpp"
#include "platform/ui/ui.hpp"

namespace wh {
namespace {

// On equal magnitudes the earlier value stays.
float larger(float best, float v) {
  return std::fabs(v) > std::fabs(best) ? v : best;
}

float apply_dead_zone(float v, float dead) {
  const float mag = std::fabs(v);
  if (mag < dead) return 0;
  if (dead <= 0 || dead >= 1 || mag > 1) return v;
  return std::copysign((mag - dead) / (1 - dead), v);  // no jump at the zone's edge
}

bool is_mouse_movement(AnalogAxis a) {
  return a == AnalogAxis::MouseX || a == AnalogAxis::MouseY || a == AnalogAxis::MouseWheel;
}

}  // namespace

Input::Input(World& world) : world_(world) {
  script_.set_gate([this](const InputEvent& e) { return pass(e); });
  const auto file = world.config().content_dir / "input.json";
  std::string error;
  if (!load_map(file, &error))
    Log::error("input: {}; named axes and buttons read 0 until a map is given", error);
}

Input::~Input() = default;

// The file is read into a separate map, so a failed load leaves the current one in use.
bool Input::load_map(const std::filesystem::path& file, std::string* error) {
  InputMap loaded;
  if (!InputMap::load(file, loaded, error)) return false;
  set_map(std::move(loaded));
  return true;
}

void Input::set_map(InputMap map) {
  map_ = std::move(map);
  // smoothed_ runs parallel to the map's entries and must be resized with them. Starting from 0
  // also keeps old values from passing to unrelated entries.
  smoothed_.assign(map_.entries().size(), 0.0f);
  // A name missing from the new map is reported again.
  warned_.clear();
}

// The order matters: smoothing reads the held state that devices_.latch() fixes, and the UI
// receives the events that latch_pointers() makes current.
void Input::begin_frame() {
  latch_events();
  ads_ = world_.find_system<AdStage>();
  devices_.latch();
  script_.latch();
  latch_pointers();
  // Unscaled time keeps the axes responding when game time is slowed or stopped.
  smooth_axes(world_.clock().unscaled_delta_time());
  route_pointers_to_ui();
}

bool Input::blocked() const {
  return ads_ && ads_->overlay_active();
}

void Input::route_pointers_to_ui() const {
  Ui* ui = world_.find_system<Ui>();
  if (!ui) return;
  for (size_t i = 0; i < events_.size(); ++i) {
    const PointerEvent& e = events_[i];
    if (e.button != PointerButton::Primary) continue;  // other mouse buttons do not press the UI
    if (e.phase == PointerPhase::Move) {
      // Of several moves in a row only the last matters to a drag.
      const bool superseded = i + 1 < events_.size() && events_[i + 1].pointer == e.pointer &&
                              events_[i + 1].phase == PointerPhase::Move;
      if (!superseded) ui->pointer_move(e.pointer, e.position);
    } else if (e.phase == PointerPhase::Down) {
      ui->pointer_down(e.pointer, e.position);
    } else {
      ui->pointer_up(e.pointer, e.position);
    }
  }
}

// Moves each button entry's value toward its target at a limited rate. With a sensitivity of 3 and
// a frame of 0.02 seconds, a pressed key adds 0.06 per frame until it reaches 1.
void Input::smooth_axes(float dt) {
  const auto& entries = map_.entries();
  for (size_t i = 0; i < entries.size(); ++i) {
    const InputEntry& e = entries[i];
    if (e.axis) continue;
    const float target = target_of(e);
    float& v = smoothed_[i];
    // Opposite keys held together also give a target of 0, so the value falls back at the gravity
    // rate.
    if (target == 0) {
      v = math::move_towards(v, 0, e.gravity * dt);
      continue;
    }
    // With snap, a reversal starts from 0 instead of first travelling back from the old side.
    if (e.snap && v != 0 && std::signbit(v) != std::signbit(target)) v = 0;
    v = math::move_towards(v, target, e.sensitivity * dt);
  }
}

float Input::target_of(const InputEntry& e) const {
  float t = 0;
  for (Control c : e.positive)
    if (devices_.held(c)) t += 1;
  for (Control c : e.negative)
    if (devices_.held(c)) t -= 1;
  // Two keys for the same direction, such as D and the right arrow, count as one.
  t = std::clamp(t, -1.0f, 1.0f);
  return e.invert ? -t : t;
}

// Mouse axes skip the dead zone, since they carry pixels or wheel steps and small movements must
// count. The value is not multiplied by the frame time.
float Input::analog_value(const InputEntry& e) const {
  float v = devices_.analog(*e.axis);
  if (!is_mouse_movement(*e.axis)) v = apply_dead_zone(v, e.dead);
  v *= e.sensitivity;
  return e.invert ? -v : v;
}

float Input::entry_value(size_t index) const {
  const InputEntry& e = map_.entries()[index];
  return e.axis ? analog_value(e) : smoothed_[index] * e.scale;
}

// Differs from entry_value() for buttons alone, where it uses the target directly and so jumps to
// full scale at once.
float Input::entry_raw(size_t index) const {
  const InputEntry& e = map_.entries()[index];
  return e.axis ? analog_value(e) : target_of(e) * e.scale;
}

// Button queries look at the positive controls; the negative ones act on the axis value alone.
bool Input::entry_held(const InputEntry& e) const {
  return std::any_of(e.positive.begin(), e.positive.end(),
                     [&](Control c) { return devices_.held(c); });
}

bool Input::entry_down(const InputEntry& e) const {
  return std::any_of(e.positive.begin(), e.positive.end(),
                     [&](Control c) { return devices_.went_down(c); });
}

bool Input::entry_up(const InputEntry& e) const {
  return std::any_of(e.positive.begin(), e.positive.end(),
                     [&](Control c) { return devices_.went_up(c); });
}

// Script names count as known even when the map lacks them. The insert succeeds once per name, so
// a query repeated each frame logs a single warning.
bool Input::known(std::string_view name) const {
  if (map_.find(name) || script_.knows(name)) return true;
  if (warned_.insert(std::string(name)).second)
    Log::warning("input: no axis or button named \"{}\" in the input map", name);
  return false;
}

bool Input::has_name(std::string_view name) const {
  return map_.find(name) != nullptr;
}

// The script's value and the map's entries compete by magnitude: a script value of 0.5 loses to a
// stick at -0.8, and the result is -0.8.
float Input::get_axis(std::string_view name) const {
  if (blocked()) return 0;
  if (!known(name)) return 0;
  float best = script_.axis(name);
  if (const auto* idx = map_.find(name))
    for (size_t i : *idx) best = larger(best, entry_value(i));
  return best;
}

float Input::get_axis_raw(std::string_view name) const {
  if (blocked()) return 0;
  if (!known(name)) return 0;
  float best = script_.axis(name);
  if (const auto* idx = map_.find(name))
    for (size_t i : *idx) best = larger(best, entry_raw(i));
  return best;
}

bool Input::get_button(std::string_view name) const {
  if (blocked()) return false;
  if (!known(name)) return false;
  if (script_.held(name)) return true;
  const auto* idx = map_.find(name);
  return idx && std::any_of(idx->begin(), idx->end(),
                            [&](size_t i) { return entry_held(map_.entries()[i]); });
}

// Can be true while get_button() is false, when the press and release both fell between two
// frames.
bool Input::get_button_down(std::string_view name) const {
  if (blocked()) return false;
  if (!known(name)) return false;
  if (script_.went_down(name)) return true;
  const auto* idx = map_.find(name);
  return idx && std::any_of(idx->begin(), idx->end(),
                            [&](size_t i) { return entry_down(map_.entries()[i]); });
}

bool Input::get_button_up(std::string_view name) const {
  if (blocked()) return false;
  if (!known(name)) return false;
  if (script_.went_up(name)) return true;
  const auto* idx = map_.find(name);
  return idx && std::any_of(idx->begin(), idx->end(),
                            [&](size_t i) { return entry_up(map_.entries()[i]); });
}

// ---- pointers ------------------------------------------------------------

Input::LivePointer& Input::live_pointer(int id) {
  for (LivePointer& p : live_pointers_)
    if (p.id == id) return p;
  LivePointer p;
  p.id = id;
  live_pointers_.push_back(p);
  return live_pointers_.back();
}

void Input::apply_mouse_motion(Vec2 position, Vec2 delta) {
  devices_.add_analog(AnalogAxis::MouseX, delta.x);
  devices_.add_analog(AnalogAxis::MouseY, delta.y);
  LivePointer& p = live_pointer(MOUSE_POINTER);
  p.position = position;
  pointer_position_ = position;
  pending_events_.push_back({MOUSE_POINTER, PointerPhase::Move, PointerButton::Primary, position});
}

void Input::apply_mouse_button(PointerButton b, bool down, Vec2 position) {
  LivePointer& p = live_pointer(MOUSE_POINTER);
  p.position = position;
  pointer_position_ = position;
  // The primary button is shared with touch, so it goes through update_touch_button() instead of
  // straight to the device state. Otherwise releasing the mouse would also let go for a finger
  // still down.
  if (b == PointerButton::Primary) {
    mouse_primary_ = down;
    p.held = down;
    update_touch_button();
  } else {
    devices_.set_control(control_of(b), down);
  }
  pending_events_.push_back(
      {MOUSE_POINTER, down ? PointerPhase::Down : PointerPhase::Up, b, position});
}

// Maps a system finger id to a small pointer id that is reused after a lift. With ids 1 and 3
// taken, a new finger gets 2.
int Input::touch_pointer(int64_t finger, bool make) {
  for (const auto& [f, id] : touches_)
    if (f == finger) return id;
  if (!make) return -1;
  int id = 1;  // the smallest free touch pointer id
  while (std::any_of(touches_.begin(), touches_.end(), [&](auto& t) { return t.second == id; }))
    ++id;
  touches_.emplace_back(finger, id);
  return id;
}

void Input::apply_touch(int64_t finger, PointerPhase phase, Vec2 position) {
  const int id = touch_pointer(finger, phase == PointerPhase::Down);
  if (id < 0) return;  // a move or lift of a finger we never saw go down
  LivePointer& p = live_pointer(id);
  p.position = position;
  pointer_position_ = position;
  if (phase != PointerPhase::Move) p.held = phase == PointerPhase::Down;
  // Must come before update_touch_button(), which reads an empty list as no finger down.
  if (phase == PointerPhase::Up)
    std::erase_if(touches_, [&](auto& t) { return t.first == finger; });
  update_touch_button();
  pending_events_.push_back({id, phase, PointerButton::Primary, position});
}

void Input::update_touch_button() {
  devices_.set_control(control_of(PointerButton::Primary), mouse_primary_ || !touches_.empty());
}

// Makes the gathered events current and measures how far each pointer moved since the last latch.
// Several moves within a frame give one combined delta.
void Input::latch_pointers() {
  events_.swap(pending_events_);
  pending_events_.clear();
  pointers_.clear();
  for (LivePointer& p : live_pointers_) {
    pointers_.push_back({p.id, p.position, p.position - p.latched, p.held});
    p.latched = p.position;
  }
  // Lifted touches are reported for the frame they lifted in, then dropped.
  std::erase_if(live_pointers_,
                [](const LivePointer& p) { return p.id != MOUSE_POINTER && !p.held; });
}

// Lets go of devices, mouse and touches together, and queues an Up for each held pointer so that a
// drag in the UI ends properly.
void Input::apply_release_all() {
  devices_.release_all();
  mouse_primary_ = false;
  for (LivePointer& p : live_pointers_) {
    if (!p.held) continue;
    p.held = false;
    pending_events_.push_back({p.id, PointerPhase::Up, PointerButton::Primary, p.position});
  }
  // Later moves and lifts of these fingers are then ignored until they go down again.
  touches_.clear();
}

}  // namespace wh
