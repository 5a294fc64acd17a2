// The frame loop of the world: fixed steps, hooks, sequences, delayed calls.
#include <algorithm>
#include <cmath>
#include <exception>

#include "platform/core/log.hpp"
#include "platform/core/world.hpp"

namespace wh {
namespace {
// A wait due at 2.0 thus ends at 1.999995 instead of a frame later.
constexpr double TIME_EPSILON = 1e-5;  // float frame times add up with small errors
}

void World::step(float frame_seconds) {
  // A negative frame time counts as 0 and a long one is cut to MAX_DELTA, for both clocks.
  const float dt = std::clamp(frame_seconds, 0.0f, Clock::MAX_DELTA);
  clock_.unscaled_delta_ = dt;
  clock_.delta_ = dt * clock_.time_scale_;
  clock_.time_ += clock_.delta_;
  clock_.unscaled_time_ += dt;
  // Raised before the sequences run, so waits set during the last frame count as older than this
  // one.
  ++clock_.frames_;

  for_each_system(&System::begin_frame);
  // Calls posted during the last frame: a callback never runs inside the
  // frame (let alone the call) that caused it.
  run_posted();
  run_fixed_steps(clock_.delta_);
  // Needed even after the fixed steps, since a short frame may have none; newly enabled components
  // get start before their first update.
  run_starts();
  run_hook(hooks_[0], 0);
  run_sequences();
  run_invokes();
  for_each_system(&System::after_update);
  run_hook(hooks_[2], 2);
  for_each_system(&System::render);
  end_of_frame();
}

// Turns frame time into whole fixed steps and carries the rest over: with 2.5 steps in hand two
// run and half a step stays. If the cap stops the loop with 3.4 left, 0.4 is kept.
void World::run_fixed_steps(float scaled_dt) {
  clock_.accumulator_ += scaled_dt;
  int steps = 0;
  // The small slack lets a step run when rounding leaves the sum a hair short.
  while (clock_.accumulator_ + 1e-9 >= Clock::FIXED_DELTA && steps < Clock::MAX_FIXED_STEPS) {
    clock_.in_fixed_ = true;
    // Inside the loop, so that what one step enables is started before its first fixed_update in
    // the next.
    run_starts();
    run_hook(hooks_[1], 1);
    for (size_t i = 0; i < systems_.size(); ++i) systems_[i]->fixed_step(Clock::FIXED_DELTA);
    clock_.in_fixed_ = false;
    clock_.accumulator_ -= Clock::FIXED_DELTA;
    ++steps;
  }
  // A frame longer than the cap drops its whole steps but keeps the phase.
  if (clock_.accumulator_ >= Clock::FIXED_DELTA)
    clock_.accumulator_ = std::fmod(clock_.accumulator_, double(Clock::FIXED_DELTA));
  // The slack above can leave a tiny negative rest.
  if (clock_.accumulator_ < 0) clock_.accumulator_ = 0;
  clock_.last_steps_ = steps;
}

void World::post(std::function<void()> fn) {
  posted_.push_back(std::move(fn));
}

void World::run_posted() {
  // Calls posted while these run wait for the next frame too.
  posted_running_.swap(posted_);
  // A post made by one of these calls goes into posted_, so the vector being walked does not
  // change.
  for (auto& fn : posted_running_) fn();
  posted_running_.clear();
}

// ---- sequences -----------------------------------------------------------

void Sequence::promise_type::unhandled_exception() {
  // Logged first, because terminate ends the process.
  Log::error("a timed sequence threw an exception");
  std::terminate();
}

void WaitAwaiter::await_suspend(Sequence::Handle h) const {
  World::current()->set_wake(h, kind, seconds);
}

// Records in the promise when the sequence may go on. A game-time wait of 0.5 set at time 3.0 gets
// 3.5; an unscaled one goes on while the time scale is 0. For other kinds only the frame number
// counts.
void World::set_wake(Sequence::Handle h, WakeKind kind, float seconds) {
  Wake& w = h.promise().wake;
  w.kind = kind;
  w.frame = clock_.frames_;
  w.at = (kind == WakeKind::UnscaledTime ? clock_.unscaled_time_ : clock_.time_) + seconds;
}

// Takes over the handle and runs the sequence up to its first wait inside this call. One that
// finishes right away is destroyed here and never listed.
void World::schedule(Sequence::Handle h, SlotId host) {
  if (!h) return;
  h.resume();
  if (h.done()) {
    h.destroy();
    return;
  }
  sequences_.push_back({h, host});
}

void World::stop_sequences(const Component& c) {
  for (SequenceEntry& s : sequences_)
    if (s.handle && s.host == c.id()) {
      // The entry is emptied but kept, since run_sequences may be walking the list by index; it
      // drops the holes later.
      s.handle.destroy();
      s.handle = {};
    }
}

void World::run_sequences() {
  // Sequences scheduled during the pass have already run to their first wait, so they are left for
  // the next frame.
  const size_t n = sequences_.size();
  bool holes = false;
  for (size_t i = 0; i < n; ++i) {
    Sequence::Handle h = sequences_[i].handle;
    if (!h) {
      holes = true;
      continue;
    }
    // A sequence whose host is gone is destroyed without being resumed.
    if (!resolve_component(sequences_[i].host)) {
      h.destroy();
      sequences_[i].handle = {};
      holes = true;
      continue;
    }
    const Wake& w = h.promise().wake;
    // A wait set in frame 10 is first looked at in frame 11, however short it is.
    if (w.frame >= clock_.frames_) continue;
    if (w.kind == WakeKind::GameTime && clock_.time_ + TIME_EPSILON < w.at) continue;
    if (w.kind == WakeKind::UnscaledTime && clock_.unscaled_time_ + TIME_EPSILON < w.at) continue;
    h.resume();
    // The entry may have been stopped (host destroyed its own sequences) meanwhile.
    if (sequences_[i].handle && h.done()) {
      h.destroy();
      sequences_[i].handle = {};
      holes = true;
    }
  }
  if (holes) std::erase_if(sequences_, [](const SequenceEntry& s) { return !s.handle; });
}

// ---- delayed calls -------------------------------------------------------

void World::add_invoke(Component& c, const Operation& op, float delay, float rate) {
  // A negative delay counts as 0. Due times are in game time, so a time scale of 0 holds the calls
  // back; order settles ties in the sequence they were added.
  invokes_.push_back({c.id(), &op, clock_.time_ + std::max(0.0f, delay), rate, invoke_order_++});
}

void World::cancel_invokes(const Component& c, std::string_view op) {
  // An empty op matches all calls of the component. Entries are only blanked, because run_invokes
  // holds indices into this list.
  for (InvokeEntry& e : invokes_)
    if (e.op && e.target == c.id() && (op.empty() || e.op->name == op)) e.op = nullptr;
}

bool World::has_invoke(const Component& c, std::string_view op) const {
  for (const InvokeEntry& e : invokes_)
    if (e.op && e.target == c.id() && (op.empty() || e.op->name == op)) return true;
  return false;
}

void World::run_invokes() {
  due_scratch_.clear();
  for (size_t i = 0; i < invokes_.size(); ++i)
    if (invokes_[i].op && invokes_[i].due <= clock_.time_ + TIME_EPSILON) due_scratch_.push_back(i);
  if (due_scratch_.empty()) return;
  std::sort(due_scratch_.begin(), due_scratch_.end(), [this](size_t a, size_t b) {
    const InvokeEntry &x = invokes_[a], &y = invokes_[b];
    return x.due != y.due ? x.due < y.due : x.order < y.order;
  });
  for (size_t i : due_scratch_) {
    // Fetched by index each time, as a call may add entries and move the vector.
    const Operation* op = invokes_[i].op;
    if (!op) continue;  // cancelled by an earlier call of this pass
    Component* target = resolve_component(invokes_[i].target);
    // Settled before the call, so that the operation can cancel its own repeats. The rate is added
    // to the due time, not to the present: due at 1.0 with rate 0.5 and run at 1.02, the next is
    // due at 1.5.
    if (invokes_[i].rate > 0)
      invokes_[i].due += invokes_[i].rate;
    else
      invokes_[i].op = nullptr;
    if (target && !target->destroying_) op->call(*target, {});
  }
  std::erase_if(invokes_, [](const InvokeEntry& e) { return e.op == nullptr; });
}

// ---- end of frame --------------------------------------------------------

void World::end_of_frame() {
  // Closed before a pending load, which opens it again for the frame that follows.
  load_frame_open_ = false;
  flush_destroyed();
  if (scene_pending_) {
    // The flag and the name are taken before loading, so a load_scene made by the new scene's
    // hooks is kept for the next frame's end.
    scene_pending_ = false;
    std::string name = std::move(pending_scene_);
    std::string error;
    if (!load_scene_now(name, &error) && failed_load_.empty()) failed_load_ = error;
  }
  for_each_system(&System::end_frame);
}

}  // namespace wh
