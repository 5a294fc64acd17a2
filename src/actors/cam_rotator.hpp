#pragma once
// Turns its object about the vertical axis with the horizontal look axis, in
// the physics step; it stands still while the game is paused.
#include "platform/core/component.hpp"

namespace wh {

class CamRotator : public Component {
  WH_COMPONENT(CamRotator)
 public:
  float m_TurnSpeed = 0.1f;   // degrees of yaw per unit of "Mouse X"
  float m_TurnSmoothing = 0;  // turn rate factor per second; 0 or less turns at once
  float m_LookAngle = 0;
  Vec3 m_PivotEulers{0.0f};
  Quat m_PivotTargetRot{1, 0, 0, 0};
  Quat m_TransformTargetRot{1, 0, 0, 0};

  void describe(Fields& f) override {
    f("m_TurnSpeed", m_TurnSpeed)("m_TurnSmoothing", m_TurnSmoothing)("m_LookAngle", m_LookAngle)(
        "m_PivotEulers", m_PivotEulers);
  }
  void fixed_update() override { HandleRotationMovement(); }
  void HandleRotationMovement();
};

}  // namespace wh
