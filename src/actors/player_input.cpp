/*
 * Turns named axes and buttons into a movement vector on the ground, a look rotation and button
 * states. Movement is worked out afresh on each call, while look input adds to two shared angles
 * that are wrapped and, for tilt, clamped before the rotation is built.
 */
#include "actors/player_input.hpp"

#include <cmath>

#include "actors/mathf_extensions.hpp"
#include "platform/core/object.hpp"
#include "platform/core/world.hpp"
#include "platform/input/input.hpp"
#include "platform/input/joystick.hpp"
#include "platform/render/camera.hpp"

namespace wh {

namespace {
// Degrees per unit of axis, before the caller's sensitivity.
constexpr float LOOK_SCALE = 0.1f;

// A direction flattened onto the ground; zero when it points straight up or down.
Vec3 flat(Vec3 v) {
  v.y = 0;
  const float len = glm::length(v);
  // The threshold avoids dividing by a length close to zero.
  return len > 1e-5f ? v / len : Vec3(0.0f);
}
}  // namespace

Vec3 PlayerInput::GetMovementInput(const Camera* relativeCamera) {
  const float h = Joystick::axis("teachHor");
  const float v = Joystick::axis("teachVert");
  Vec3 forward = math::FORWARD;
  Vec3 right = math::RIGHT;
  if (relativeCamera) {
    // Flattening also restores unit length, so a camera tilted steeply down does not slow the
    // walk.
    forward = flat(relativeCamera->node().forward());
    right = flat(relativeCamera->node().right());
  }
  Vec3 m = forward * v + right * h;
  // Only longer vectors are shortened: a half-pushed stick keeps its 0.5, while a full diagonal of
  // length 1.41 comes down to 1.
  if (glm::length(m) > 1.0f) m = glm::normalize(m);
  return m;
}

Quat PlayerInput::GetMouseRotationInput(float mouseSensitivity, float minTiltAngle,
                                        float maxTiltAngle) {
  const AppSettings& app = world().app();
  const float x = Joystick::axis("Mouse X") * app.look_sensitivity;
  const float y = Joystick::axis("Mouse Y") * app.look_sensitivity * (app.invert_look_y ? -1 : 1);
  // Wrapping keeps the direction and stops the total from growing until small steps are lost to
  // float precision: 350 plus 20 becomes 10.
  lookAngle = std::fmod(lookAngle + x * LOOK_SCALE * mouseSensitivity, 360.0f);
  tiltAngle = std::fmod(tiltAngle + y * LOOK_SCALE * mouseSensitivity, 360.0f);
  tiltAngle = MathfExtensions::ClampAngle(tiltAngle, minTiltAngle, maxTiltAngle);
  // The limits apply to the tilt before its sign is turned, so a tilt of 30 gives a pitch of -30.
  return math::euler_to_quat({-tiltAngle, lookAngle, 0.0f});
}

bool PlayerInput::GetSprintInput() {
  return world().system<Input>().get_button("Sprint");
}

bool PlayerInput::GetJumpInput() {
  return world().system<Input>().get_button_down("Jump");
}

bool PlayerInput::GetToggleWalkInput() {
  return world().system<Input>().get_button_down("Toggle Walk");
}

}  // namespace wh
