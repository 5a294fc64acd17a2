#pragma once
// The four corners of a camera's (widened) near plane, in world space.
#include "platform/core/math.hpp"

namespace wh {

class ClipPlaneCornerPoints {
 public:
  ClipPlaneCornerPoints(Vec3 upperLeft, Vec3 upperRight, Vec3 lowerLeft, Vec3 lowerRight)
      : upper_left_(upperLeft),
        upper_right_(upperRight),
        lower_left_(lowerLeft),
        lower_right_(lowerRight) {}

  Vec3 UpperLeft() const { return upper_left_; }
  Vec3 UpperRight() const { return upper_right_; }
  Vec3 LowerLeft() const { return lower_left_; }
  Vec3 LowerRight() const { return lower_right_; }

 private:
  Vec3 upper_left_;
  Vec3 upper_right_;
  Vec3 lower_left_;
  Vec3 lower_right_;
};

}  // namespace wh
