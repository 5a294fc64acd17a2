#pragma once
// The arithmetic of an on-screen stick, apart from how it is drawn: the
// pointer that went down on the stick owns it until it lifts; its offset from
// the stick's centre over the radius is the deflection. Coordinates are the
// canvas's, +y up.
#include "platform/core/math.hpp"

namespace wh {

class StickControl {
 public:
  static constexpr int NONE = -1;

  float radius = 100;      // canvas units of full deflection
  float dead_zone = 0.1f;  // deflections shorter than this read 0

  // True when the stick takes the pointer (it had none).
  bool press(int pointer, Vec2 centre, Vec2 at);
  void move(int pointer, Vec2 at);
  // True when the pointer was the stick's.
  bool release(int pointer);

  bool active() const { return pointer_ != NONE; }
  int pointer() const { return pointer_; }
  // -1..1 on each axis, at most 1 long; 0 while idle.
  Vec2 value() const { return value_; }
  // Where the knob sits relative to the centre, inside the radius.
  Vec2 knob_offset() const;

 private:
  void update(Vec2 at);

  int pointer_ = NONE;
  Vec2 centre_{0};
  Vec2 offset_{0};
  Vec2 value_{0};
};

}  // namespace wh
