/*
 * Turns a wanted direction and gait into moves of a CharacterController. The setters only record
 * the direction, the target speed and the gait, or turn the object; the moving happens in update.
 * There the current state runs first, so a vertical speed it sets counts in the same frame, then
 * the horizontal speed is brought nearer its target, and ApplyMotion combines the two into one
 * Move.
 */
#include "actors/character.hpp"

#include <cmath>
#include <limits>

#include "actors/character_state_base.hpp"
#include "actors/mathf_extensions.hpp"
#include "platform/core/log.hpp"
#include "platform/core/object.hpp"
#include "platform/physics/character_controller.hpp"
#include "platform/render/camera.hpp"

namespace wh {

WH_REGISTER_COMPONENT(Character)

namespace {
// Input sizes at or below this keep the last target speed (stick noise).
constexpr float MIN_MOVE = 0.01f;
// Speeds this close to the target snap onto it.
constexpr float SPEED_SNAP = 0.1f;
}  // namespace

void Character::describe(Fields& f) {
  f("camera", camera)("movementSettings", movementSettings)("gravitySettings", gravitySettings)(
      "rotationSettings", rotationSettings)("moveVector", moveVector)("isWalking", isWalking)(
      "isJogging", isJogging)("isSprinting", isSprinting)("maxHorizontalSpeed", maxHorizontalSpeed)(
      "targetHorizontalSpeed", targetHorizontalSpeed)("currentHorizontalSpeed",
                                                      currentHorizontalSpeed)(
      "currentVerticalSpeed", currentVerticalSpeed)("iswalkselect", iswalkselect);
}

void Character::start() {
  controller = get_component<CharacterController>();
  if (!controller) Log::error("Character on '{}' has no CharacterController", object().name());
  CurrentState = CharacterStateBase::GROUNDED_STATE;
  // Besides choosing the starting gait this sets maxHorizontalSpeed, by which set_MoveVector
  // scales its input.
  set_IsJogging(true);
  iswalkselect = false;
}

void Character::update() {
  if (!controller) return;
  CurrentState->Update(*this);
  UpdateHorizontalSpeed();
  ApplyMotion();
}

void Character::set_MoveVector(Vec3 v) {
  const float m = glm::length(v) * maxHorizontalSpeed;
  if (m < std::numeric_limits<float>::denorm_min()) {
    // No input: slow down along, and keep facing, the last direction.
    targetHorizontalSpeed = 0;
    return;
  }
  const MovementSettings& s = movementSettings;
  if (m > MIN_MOVE && m <= s.walkSpeed)
    targetHorizontalSpeed = s.walkSpeed;
  else if (m > s.walkSpeed && m <= s.jogSpeed)
    targetHorizontalSpeed = s.jogSpeed;
  else if (m > s.jogSpeed)
    targetHorizontalSpeed = s.sprintSpeed;
  // Unit length for real input, so that currentHorizontalSpeed alone sets the pace.
  moveVector = m > MIN_MOVE ? glm::normalize(v) : v;
}

void Character::set_ControlRotation(Quat q) {
  controlRotation = q;
  AlignRotationWithControlRotationY();
}

void Character::set_IsWalking(bool on) {
  // The flag must be stored before the other gaits are cleared: set_IsSprinting(false) falls back
  // to jogging when it finds neither walking nor jogging set.
  isWalking = on;
  if (!on) return;
  maxHorizontalSpeed = movementSettings.walkSpeed;
  set_IsJogging(false);
  set_IsSprinting(false);
}

void Character::set_IsJogging(bool on) {
  isJogging = on;
  if (!on) return;
  maxHorizontalSpeed = movementSettings.jogSpeed;
  set_IsWalking(false);
  set_IsSprinting(false);
}

void Character::set_IsSprinting(bool on) {
  isSprinting = on;
  if (on) {
    maxHorizontalSpeed = movementSettings.sprintSpeed;
    set_IsWalking(false);
    set_IsJogging(false);
  } else if (!isWalking && !isJogging) {
    // Starting a sprint cleared both other gaits, so ending it leads to jogging even if the
    // character walked before.
    set_IsJogging(true);
  }
}

bool Character::IsGrounded() const {
  const CharacterController* c = controller.get();
  return c && c->isGrounded;
}

Vec3 Character::Velocity() const {
  const CharacterController* c = controller.get();
  return c ? c->velocity : Vec3(0.0f);
}

Vec3 Character::HorizontalVelocity() const {
  Vec3 v = Velocity();
  v.y = 0;
  return v;
}

Vec3 Character::VerticalVelocity() const {
  return {0.0f, Velocity().y, 0.0f};
}

float Character::HorizontalSpeed() const {
  return glm::length(HorizontalVelocity());
}

float Character::VerticalSpeed() const {
  return Velocity().y;
}

void Character::Jump() {
  // Any ApplyGravity call replaces this value, so within a frame the jump has to come after it.
  currentVerticalSpeed = movementSettings.jumpForce;
}

void Character::ToggleWalk() {
  set_IsWalking(!isWalking);
  Log::info("Walki");
  // Switching walking off leaves no gait selected, so jogging takes over.
  if (!isWalking && !isJogging) set_IsJogging(true);
}

void Character::ApplyGravity(bool isGrounded) {
  if (isGrounded) {
    // A steady downward speed instead of zero keeps the moves pressing the character onto the
    // ground.
    currentVerticalSpeed = -gravitySettings.groundedGravityForce;
    return;
  }
  // From the measured speed: a jump that hits a ceiling loses its rise at once.
  currentVerticalSpeed = MathfExtensions::ApplyGravity(
      Velocity().y, gravitySettings.gravityStrength, gravitySettings.maxFallSpeed, dt());
}

void Character::ResetVerticalSpeed() {
  currentVerticalSpeed = 0;
}

void Character::UpdateHorizontalSpeed() {
  const float t = targetHorizontalSpeed;
  const float c = currentHorizontalSpeed;
  if (std::abs(c - t) < SPEED_SNAP) {
    currentHorizontalSpeed = t;
    return;
  }
  const float step = movementSettings.acceleration * (t > c ? 1.0f : -1.0f) * dt();
  // The clamp stops a step from passing the target: from 3.85 toward 4 with a step of 0.2, the
  // result is 4, not 4.05.
  currentHorizontalSpeed = c < t ? std::min(c + step, t) : std::max(c + step, t);
}

void Character::ApplyMotion() {
  OrientRotationToMoveVector(moveVector);
  const Vec3 motion = moveVector * currentHorizontalSpeed + math::UP * currentVerticalSpeed;
  // Uses the controller unchecked; update has returned already if there is none.
  controller->Move(motion * dt());
}

bool Character::AlignRotationWithControlRotationY() {
  if (!rotationSettings.useControlRotation) return false;
  const float yaw = math::quat_to_euler(controlRotation).y;
  // Only the yaw is taken over, so looking up or down does not tilt the body.
  node().set_rotation(math::euler_to_quat({0.0f, yaw, 0.0f}));
  return true;
}

bool Character::OrientRotationToMoveVector(Vec3 v) {
  // A zero vector has no direction to face, so the rotation is left alone.
  if (!rotationSettings.orientRotationToMovement || glm::length(v) <= 0) return false;
  const Quat target = math::look_rotation(v, math::UP);
  if (rotationSettings.rotationSmoothing > 0)
    node().set_rotation(
        math::slerp(node().rotation(), target, rotationSettings.rotationSmoothing * dt()));
  else
    node().set_rotation(target);
  return true;
}

}  // namespace wh
