/*
 * Adds the horizontal look axis to a running yaw in each physics step and turns the node to it,
 * keeping the node's present pitch and roll.
 */
#include "actors/cam_rotator.hpp"

#include <limits>

#include "platform/core/object.hpp"
#include "platform/input/joystick.hpp"

namespace wh {

WH_REGISTER_COMPONENT(CamRotator)

void CamRotator::HandleRotationMovement() {
  // Only a time scale of zero or less gets below this bound, so slow motion still turns.
  if (time().time_scale() < std::numeric_limits<float>::denorm_min()) return;
  m_LookAngle += Joystick::axis("Mouse X") * m_TurnSpeed;
  const Vec3 e = node().euler();
  m_TransformTargetRot = math::euler_to_quat({e.x, m_LookAngle, e.z});
  m_PivotTargetRot = math::euler_to_quat({e.x, m_PivotEulers.y, e.z});
  Node& n = node();
  // With smoothing 5 and a 0.02 s step, each slerp gets the factor 0.1.
  if (m_TurnSmoothing > 0) {
    const float t = m_TurnSmoothing * time().delta_time();
    n.set_local_rotation(math::slerp(n.local_rotation(), m_PivotTargetRot, t));
    n.set_local_rotation(math::slerp(n.local_rotation(), m_TransformTargetRot, t));
  } else {
    // The second target wins: the yaw of the look angle.
    n.set_local_rotation(m_PivotTargetRot);
    n.set_local_rotation(m_TransformTargetRot);
  }
}

}  // namespace wh
