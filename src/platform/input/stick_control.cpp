/*
 * Turns the offset of one owning pointer from the centre into a deflection at most 1 long.
 * update() keeps the raw offset for the knob and the scaled value for the axes.
 */
#include "platform/input/stick_control.hpp"

#include <glm/geometric.hpp>

namespace wh {

bool StickControl::press(int pointer, Vec2 centre, Vec2 at) {
  if (active()) return false;
  pointer_ = pointer;
  centre_ = centre;
  update(at);
  return true;
}

void StickControl::move(int pointer, Vec2 at) {
  if (pointer == pointer_) update(at);
}

bool StickControl::release(int pointer) {
  if (pointer != pointer_ || !active()) return false;
  pointer_ = NONE;
  offset_ = value_ = Vec2(0);
  return true;
}

Vec2 StickControl::knob_offset() const {
  const float len = glm::length(offset_);
  return len > radius && len > 0 ? offset_ * (radius / len) : offset_;
}

void StickControl::update(Vec2 at) {
  offset_ = at - centre_;
  Vec2 v = radius > 0 ? offset_ / radius : Vec2(0);
  const float len = glm::length(v);
  if (len > 1) v /= len;
  // With radius 100 and dead zone 0.1, an offset of 55 is 0.55 long and reads (0.55 - 0.1) / 0.9 =
  // 0.5.
  const float clamped = len > 1 ? 1.0f : len;
  // Rescale past the dead zone so the value grows smoothly from 0 at its edge.
  if (clamped < dead_zone || clamped == 0)
    v = Vec2(0);
  else if (dead_zone > 0 && dead_zone < 1)
    v *= (clamped - dead_zone) / (1 - dead_zone) / clamped;
  value_ = v;
}

}  // namespace wh
