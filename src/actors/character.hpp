#pragma once
// The on-foot player's motor. Each frame it asks its movement state for the
// rules of the moment (grounded, jumping, in air), turns the movement and look
// input into a gait speed, a vertical speed and a facing, and moves the
// character controller on its object once.
//
// Gaits: start-up selects jog, the first grounded frame switches to walk,
// holding "Sprint" sprints and letting go falls back to jog. The stick's
// deflection picks the speed class within the selected gait's limit.
#include <string>

#include "actors/gravity_settings.hpp"
#include "actors/i_character_state.hpp"
#include "actors/movement_settings.hpp"
#include "actors/rotation_settings.hpp"
#include "platform/core/component.hpp"

namespace wh {

class Camera;
class CharacterController;

class Character : public Component {
  WH_COMPONENT(Character)
 public:
  // Whose facing defines "forward" for the movement input; world axes without one.
  Ref<wh::Camera> camera;
  MovementSettings movementSettings;
  GravitySettings gravitySettings;
  RotationSettings rotationSettings;
  Vec3 moveVector{0.0f};  // last accepted movement direction
  Quat controlRotation{1.0f, 0.0f, 0.0f, 0.0f};
  Ref<CharacterController> controller;
  bool isWalking = false;
  bool isJogging = false;
  bool isSprinting = false;
  float maxHorizontalSpeed = 0;     // limit of the selected gait
  float targetHorizontalSpeed = 0;  // speed class of the current input
  float currentHorizontalSpeed = 0;
  float currentVerticalSpeed = 0;  // positive is up
  bool iswalkselect = false;       // the first grounded frame has chosen walk
  ICharacterState* CurrentState = nullptr;

  void describe(Fields& f) override;
  void start() override;
  void update() override;

  Vec3 MoveVector() const { return moveVector; }
  // Chooses the target speed from the input's size, then keeps its direction.
  void set_MoveVector(Vec3 v);
  Quat ControlRotation() const { return controlRotation; }
  void set_ControlRotation(Quat q);
  bool IsWalking() const { return isWalking; }
  void set_IsWalking(bool on);
  bool IsJogging() const { return isJogging; }
  void set_IsJogging(bool on);
  bool IsSprinting() const { return isSprinting; }
  void set_IsSprinting(bool on);

  // What the controller measured in its last move.
  bool IsGrounded() const;
  Vec3 Velocity() const;
  Vec3 HorizontalVelocity() const;
  Vec3 VerticalVelocity() const;
  float HorizontalSpeed() const;
  float VerticalSpeed() const;

  void Jump();
  void ToggleWalk();
  void ApplyGravity(bool isGrounded);
  void ResetVerticalSpeed();
  void UpdateHorizontalSpeed();
  void ApplyMotion();
  bool AlignRotationWithControlRotationY();
  bool OrientRotationToMoveVector(Vec3 v);

 private:
  float dt() const { return time().delta_time(); }
};

}  // namespace wh
