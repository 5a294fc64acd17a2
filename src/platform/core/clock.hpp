#pragma once
// The frame clock: game time (scaled by the time scale) and unscaled time.
#include <cstdint>

namespace wh {

class Clock {
 public:
  static constexpr float FIXED_DELTA = 0.02f;  // seconds of game time per fixed step
  static constexpr int MAX_FIXED_STEPS = 5;    // a longer frame drops the rest of its time
  static constexpr float MAX_DELTA = 0.25f;    // frame times are clamped to this

  // Inside fixed_update this is the fixed step, as the game expects.
  float delta_time() const { return in_fixed_ ? FIXED_DELTA : delta_; }
  float unscaled_delta_time() const { return unscaled_delta_; }
  float fixed_delta_time() const { return FIXED_DELTA; }
  double time() const { return time_; }
  double unscaled_time() const { return unscaled_time_; }
  float time_scale() const { return time_scale_; }
  void set_time_scale(float s) { time_scale_ = s < 0 ? 0 : s; }
  uint64_t frame_count() const { return frames_; }
  // Fixed steps run in the last frame, and the game time left over for the next.
  int last_fixed_steps() const { return last_steps_; }
  double fixed_remainder() const { return accumulator_; }
  bool in_fixed_step() const { return in_fixed_; }

 private:
  friend class World;
  float delta_ = 0;
  float unscaled_delta_ = 0;
  double time_ = 0;
  double unscaled_time_ = 0;
  float time_scale_ = 1;
  uint64_t frames_ = 0;
  double accumulator_ = 0;
  int last_steps_ = 0;
  bool in_fixed_ = false;
};

}  // namespace wh
