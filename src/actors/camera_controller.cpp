/*
 * Splits one look rotation into a tilt for the pivot and a yaw for the rig, then moves the rig
 * after the target in the late update. Both steps work on the two ancestors that start looks up,
 * and do nothing while an ancestor or the target is missing. The camera itself is not moved here;
 * it is carried along by its parents.
 */
#include "actors/camera_controller.hpp"

#include <fmt/format.h>

#include "actors/player_input.hpp"
#include "platform/core/log.hpp"
#include "platform/core/object.hpp"

namespace wh {

WH_REGISTER_COMPONENT(CameraController)

namespace {
constexpr float LOOK_SENSITIVITY = 3;
constexpr float MIN_TILT = -75;
constexpr float MAX_TILT = 45;
}  // namespace

void CameraController::describe(Fields& f) {
  f("target", target)("catchSpeedDamp", catchSpeedDamp)("rotationSmoothing", rotationSmoothing)(
      "cameraVelocity", cameraVelocity);
}

// Reports only the first value out of range; an empty string means the settings are accepted. Both
// limits themselves are allowed.
std::string CameraController::check() const {
  if (catchSpeedDamp < MIN_CATCH_SPEED_DAMP || catchSpeedDamp > MAX_CATCH_SPEED_DAMP)
    return fmt::format("catchSpeedDamp {} is outside [{}, {}]", catchSpeedDamp,
                       MIN_CATCH_SPEED_DAMP, MAX_CATCH_SPEED_DAMP);
  if (rotationSmoothing < MIN_ROTATION_SMOOTHING || rotationSmoothing > MAX_ROTATION_SMOOTHING)
    return fmt::format("rotationSmoothing {} is outside [{}, {}]", rotationSmoothing,
                       MIN_ROTATION_SMOOTHING, MAX_ROTATION_SMOOTHING);
  return {};
}

void CameraController::start() {
  Object* p = object().parent();
  Object* r = p ? p->parent() : nullptr;
  if (!r)
    Log::error("CameraController on '{}' needs a pivot (parent) and a rig (grandparent)",
               object().path());
  pivot = p;
  rig = r;
  // Clears the camera's own turn, so that its view direction comes from the pivot and the rig
  // alone.
  node().set_local_rotation(Quat(1, 0, 0, 0));
}

void CameraController::update() {
  UpdateRotation(PlayerInput::GetMouseRotationInput(LOOK_SENSITIVITY, MIN_TILT, MAX_TILT));
}

void CameraController::UpdateRotation(Quat controlRotation) {
  Object* p = pivot.get();
  Object* r = rig.get();
  if (!target || !p || !r) return;
  // Tilt and yaw go to different nodes, so the yaw stays about the rig's vertical axis however far
  // the pivot is tilted. Any roll in the input is dropped.
  const Vec3 euler = math::quat_to_euler(controlRotation);
  rigTargetLocalRotation = math::euler_to_quat({0, euler.y, 0});
  pivotTargetLocalRotation = math::euler_to_quat({euler.x, 0, 0});
  if (rotationSmoothing > 0) {
    // At the default of 15 and a frame of 1/60 s this is 0.25: a quarter of the remaining turn per
    // frame.
    const float t = rotationSmoothing * time().delta_time();
    p->node().set_local_rotation(
        math::slerp(p->node().local_rotation(), pivotTargetLocalRotation, t));
    r->node().set_local_rotation(
        math::slerp(r->node().local_rotation(), rigTargetLocalRotation, t));
  } else {
    p->node().set_local_rotation(pivotTargetLocalRotation);
    r->node().set_local_rotation(rigTargetLocalRotation);
  }
}

void CameraController::late_update() {
  FollowTarget();
}

void CameraController::FollowTarget() {
  Object* t = target.get();
  Object* r = rig.get();
  if (!t || !r) return;
  r->node().set_position(math::smooth_damp(r->node().position(), t->node().position(),
                                           cameraVelocity, catchSpeedDamp, time().delta_time()));
}

}  // namespace wh
