#pragma once
// A ball joint: the anchor points of the two bodies stay together; they turn freely about it
// (a trailer's coupling).
#include "platform/physics/joint.hpp"

namespace wh {

class BallJoint : public Joint {
  WH_COMPONENT(BallJoint)
 public:
  void describe(Fields& f) override;
  Kind kind() const override { return Kind::BALL; }
};

}  // namespace wh
