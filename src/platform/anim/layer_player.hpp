#pragma once
// The running state machine of one animator layer: the current state and its
// normalised time, the cross-fade to the next state, and the choice of
// transitions.
//
// One evaluation, in order: a requested play() takes over, or time moves on
// (a cross-fade that has run its duration ends: the source state is left);
// then, when no cross-fade runs, the first transition that can fire does so
// (transitions from any state first, then the current state's, each in
// content order), consuming the triggers it tested; a transition with a
// duration enters its target at once and leaves the source when it ends,
// one without leaves the source and then enters the target. Last, each
// playing state that was not entered in this evaluation gets its update.
#include "platform/anim/animator_controller.hpp"
#include "platform/anim/animator_parameters.hpp"
#include "platform/anim/state_behaviour.hpp"

namespace wh {

// Where a layer player reports state changes (the animator's behaviours).
class LayerEvents {
 public:
  enum class Kind { Enter, Update, Exit };
  virtual void state_event(Kind kind, int layer, int state, const AnimatorStateInfo& info) = 0;

 protected:
  ~LayerEvents() = default;
};

class LayerPlayer {
 public:
  // What to show: clip a at phase a, cross-faded toward clip b by `fade`.
  struct Sample {
    int clip_a = -1;
    float phase_a = 0;
    int clip_b = -1;
    float phase_b = 0;
    float fade = 0;  // 0: only a; while no cross-fade runs, b is unused
    bool fading = false;
  };

  void reset(const LayerSpec& spec, int index);
  // `dt` is game seconds already multiplied by the animator's speed.
  void evaluate(float dt, AnimatorParameters& params, LayerEvents& events);
  // Switches to `state` at the next evaluation, cross-fading over `fade` seconds.
  void request_play(int state, float normalized_time, float fade);

  Sample sample() const;
  AnimatorStateInfo current_info() const { return info(current_, cur_nt_, cur_speed_); }
  AnimatorStateInfo next_info() const { return info(next_, next_nt_, next_speed_); }
  bool in_transition() const { return next_ >= 0; }
  bool started() const { return current_ >= 0; }
  int current_state() const { return current_; }
  int next_state() const { return next_; }
  float weight = 1.0f;

 private:
  AnimatorStateInfo info(int state, float nt, float speed) const;
  float rate(int state, const AnimatorParameters& params) const;
  void advance(float dt, const AnimatorParameters& params, LayerEvents& events);
  void try_transitions(AnimatorParameters& params, LayerEvents& events);
  bool try_fire(int index, AnimatorParameters& params, LayerEvents& events);
  bool exit_time_reached(float exit_time) const;
  void start(int to, float nt, float duration, float speed, LayerEvents& events);
  void finish_fade(LayerEvents& events);
  void report(LayerEvents::Kind kind, int state, float nt, float speed, LayerEvents& events);

  const LayerSpec* spec_ = nullptr;
  int index_ = 0;
  int current_ = -1;
  float cur_nt_ = 0, cur_prev_ = 0, cur_speed_ = 1;
  int next_ = -1;
  float next_nt_ = 0, next_prev_ = 0, next_speed_ = 1;
  float fade_time_ = 0, fade_length_ = 0;
  bool entered_current_ = false, entered_next_ = false;
  int pending_ = -1;
  float pending_nt_ = 0, pending_fade_ = 0;
};

}  // namespace wh
