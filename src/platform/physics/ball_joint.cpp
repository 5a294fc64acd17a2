/*
 * Registers the ball joint, whose described fields are those `describe_joint` covers.
 */
#include "platform/physics/ball_joint.hpp"

namespace wh {

WH_REGISTER_COMPONENT(BallJoint)

void BallJoint::describe(Fields& f) {
  describe_joint(f);
}

}  // namespace wh
