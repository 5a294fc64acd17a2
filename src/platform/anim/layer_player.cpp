/*
 * Runs one layer's state machine: a current state and, during a cross-fade, a next state that
 * takes its place when the fade ends. Each evaluate either enters the default state, serves a play
 * request or advances time, then tests transitions if no fade is running, and reports state events
 * along the way. sample then turns the resulting times into clip phases and a fade weight. reset
 * must come first; without it evaluate does nothing.
 */
#include "platform/anim/layer_player.hpp"

#include <algorithm>
#include <cmath>

namespace wh {
namespace {

float phase_of(float nt, bool loop) {
  // A normalised time of 2.25 gives phase 0.25 when looping and 1 when not.
  return loop ? nt - std::floor(nt) : std::clamp(nt, 0.0f, 1.0f);
}

}  // namespace

void LayerPlayer::reset(const LayerSpec& spec, int index) {
  *this = LayerPlayer();
  // Only a pointer is kept, so the spec has to outlive its use here.
  spec_ = &spec;
  index_ = index;
  weight = spec.weight;
}

void LayerPlayer::request_play(int state, float normalized_time, float fade) {
  // Nothing changes until the next evaluate, and a later request before then replaces this one.
  pending_ = state;
  pending_nt_ = normalized_time;
  pending_fade_ = fade;
}

AnimatorStateInfo LayerPlayer::info(int state, float nt, float speed) const {
  AnimatorStateInfo i;
  if (state < 0 || !spec_) return i;
  const StateSpec& s = spec_->states[size_t(state)];
  i.name_hash = s.hash;
  i.normalized_time = nt;
  i.length = s.length;
  i.speed = speed;
  i.loop = s.loop;
  return i;
}

float LayerPlayer::rate(int state, const AnimatorParameters& params) const {
  const StateSpec& s = spec_->states[size_t(state)];
  return s.speed_parameter < 0 ? s.speed : s.speed * params.get_float(s.speed_parameter);
}

void LayerPlayer::evaluate(float dt, AnimatorParameters& params, LayerEvents& events) {
  if (!spec_ || spec_->states.empty()) return;
  entered_current_ = entered_next_ = false;
  // A request made before the first evaluate waits for the second, since the default state is
  // entered first.
  if (current_ < 0) {
    start(spec_->default_state, 0.0f, 0.0f, rate(spec_->default_state, params), events);
  } else if (pending_ >= 0) {
    const int to = pending_;
    pending_ = -1;
    // A running fade is completed at once, because start would otherwise overwrite its target
    // without that state ever getting an Exit.
    if (next_ >= 0) finish_fade(events);
    start(to, pending_nt_, pending_fade_, rate(to, params), events);
  } else {
    advance(dt, params, events);
  }
  // Transitions wait while a fade runs, but one that ended in advance just above lets its target
  // leave in this same evaluation.
  if (next_ < 0) try_transitions(params, events);
  // A state entered in this evaluation has had its Enter and gets its first Update in the next
  // one.
  if (!entered_current_) report(LayerEvents::Kind::Update, current_, cur_nt_, cur_speed_, events);
  if (next_ >= 0 && !entered_next_)
    report(LayerEvents::Kind::Update, next_, next_nt_, next_speed_, events);
}

void LayerPlayer::advance(float dt, const AnimatorParameters& params, LayerEvents& events) {
  cur_prev_ = cur_nt_;
  cur_speed_ = rate(current_, params);
  // With dt 0.1, speed 2 and length 0.5 the time grows by 0.4 of a play. It is not wrapped, so its
  // whole part counts the plays.
  cur_nt_ += dt * cur_speed_ / spec_->states[size_t(current_)].length;
  if (next_ < 0) return;
  next_prev_ = next_nt_;
  next_speed_ = rate(next_, params);
  next_nt_ += dt * next_speed_ / spec_->states[size_t(next_)].length;
  fade_time_ += dt;
  if (fade_time_ >= fade_length_) finish_fade(events);
}

void LayerPlayer::try_transitions(AnimatorParameters& params, LayerEvents& events) {
  // Any-state transitions go first, and the first to fire ends the search, so list order is
  // priority.
  for (int i : spec_->any_state)
    if (try_fire(i, params, events)) return;
  const StateSpec& s = spec_->states[size_t(current_)];
  for (int i : s.transitions)
    if (try_fire(i, params, events)) return;
}

bool LayerPlayer::try_fire(int index, AnimatorParameters& params, LayerEvents& events) {
  const Transition& t = spec_->transitions[size_t(index)];
  if (t.from < 0 && !t.can_transition_to_self && t.to == current_) return false;
  if (t.has_exit_time() && !exit_time_reached(t.exit_time)) return false;
  if (!params.all_hold(t)) return false;
  // Cleared only once every check has passed, so a transition still waiting for its exit time
  // leaves its triggers set.
  params.consume_triggers(t);
  // With sync, a source at 3.25 starts the target at 0.25.
  const float nt = t.sync ? cur_nt_ - std::floor(cur_nt_) : t.offset;
  start(t.to, nt, t.duration, rate(t.to, params), events);
  return true;
}

// A looping state with an exit time below 1 may leave at that point of any
// play, once per play (the point has to be passed in this evaluation); other
// exit times are reached once and stay reached.
bool LayerPlayer::exit_time_reached(float exit_time) const {
  const StateSpec& s = spec_->states[size_t(current_)];
  if (!s.loop || exit_time >= 1.0f) return cur_nt_ >= exit_time;
  // For exit time 0.75 and current time 2.8 this gives 2.75, which fires if the previous time was
  // 2.7 but not if it was 2.76. In the first play, before 0.75, it is negative and cannot fire.
  const float last_pass = std::floor(cur_nt_ - exit_time) + exit_time;
  return last_pass >= 0.0f && last_pass > cur_prev_;
}

void LayerPlayer::start(int to, float nt, float duration, float speed, LayerEvents& events) {
  // With a fade the old state stays current and its Exit waits for finish_fade; without one, Exit
  // and Enter are reported here, in that order.
  if (duration > 0.0f && current_ >= 0) {
    next_ = to;
    next_nt_ = next_prev_ = nt;
    next_speed_ = speed;
    fade_time_ = 0.0f;
    fade_length_ = duration;
    entered_next_ = true;
    report(LayerEvents::Kind::Enter, next_, next_nt_, next_speed_, events);
    return;
  }
  if (current_ >= 0) report(LayerEvents::Kind::Exit, current_, cur_nt_, cur_speed_, events);
  current_ = to;
  cur_nt_ = cur_prev_ = nt;
  cur_speed_ = speed;
  entered_current_ = true;
  report(LayerEvents::Kind::Enter, current_, cur_nt_, cur_speed_, events);
}

void LayerPlayer::finish_fade(LayerEvents& events) {
  report(LayerEvents::Kind::Exit, current_, cur_nt_, cur_speed_, events);
  current_ = next_;
  cur_nt_ = next_nt_;
  // The previous time moves along with the current one, so an exit point the target passed in this
  // step still counts.
  cur_prev_ = next_prev_;
  cur_speed_ = next_speed_;
  entered_current_ = entered_next_;
  next_ = -1;
  entered_next_ = false;
}

void LayerPlayer::report(LayerEvents::Kind kind, int state, float nt, float speed,
                         LayerEvents& events) {
  events.state_event(kind, index_, state, info(state, nt, speed));
}

LayerPlayer::Sample LayerPlayer::sample() const {
  Sample s;
  if (current_ < 0) return s;
  const StateSpec& a = spec_->states[size_t(current_)];
  s.clip_a = a.clip;
  s.phase_a = phase_of(cur_nt_, a.loop);
  if (next_ >= 0) {
    const StateSpec& b = spec_->states[size_t(next_)];
    s.clip_b = b.clip;
    s.phase_b = phase_of(next_nt_, b.loop);
    // A fade 0.1 seconds into a length of 0.25 gives 0.4, the share of clip_b.
    s.fade = fade_length_ > 0 ? std::clamp(fade_time_ / fade_length_, 0.0f, 1.0f) : 1.0f;
    s.fading = true;
  }
  return s;
}

}  // namespace wh
