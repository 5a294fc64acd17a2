/*
 * Keeps the camera on its local z axis at the wanted distance behind the pivot, or nearer when a
 * sphere swept back from the pivot hits something. start sizes that sphere once from the camera's
 * field of view, near plane and aspect, so it must run before the late updates that use it. Each
 * late update then picks a target z and eases the local position toward it, with cameraVelocity
 * carrying the motion from one frame to the next.
 */
#include "actors/camera_occlusion_protector.hpp"

#include <cmath>

#include <fmt/format.h>

#include "platform/core/log.hpp"
#include "platform/core/object.hpp"
#include "platform/core/world.hpp"
#include "platform/physics/physics.hpp"
#include "platform/render/camera.hpp"

namespace wh {

WH_REGISTER_COMPONENT(CameraOcclusionProtector)

namespace {
std::string out_of_range(const char* name, float v, float lo, float hi) {
  // Both limits are allowed. A NaN fails the two comparisons and is therefore reported as well.
  if (v >= lo && v <= hi) return {};
  return fmt::format("{} {} is outside [{}, {}]", name, v, lo, hi);
}
}  // namespace

void CameraOcclusionProtector::describe(Fields& f) {
  f("distanceToTarget", distanceToTarget)("nearClipPlaneExtentMultiplier",
                                          nearClipPlaneExtentMultiplier)(
      "occlusionMoveTime", occlusionMoveTime)("ignoreLayerMask", ignoreLayerMask)(
      "sphereCastRadius", sphereCastRadius);
}

std::string CameraOcclusionProtector::check() const {
  std::string e = out_of_range("distanceToTarget", distanceToTarget, MIN_DISTANCE_TO_PLAYER,
                               MAX_DISTANCE_TO_PLAYER);
  if (e.empty())
    e = out_of_range("nearClipPlaneExtentMultiplier", nearClipPlaneExtentMultiplier,
                     MIN_NEAR_CLIP_PLANE_EXTENT_MULTIPLIER, MAX_NEAR_CLIP_PLANE_EXTENT_MULTIPLIER);
  if (e.empty())
    e = out_of_range("occlusionMoveTime", occlusionMoveTime, MIN_OCCLUSION_MOVE_TIME,
                     MAX_OCCLUSION_MOVE_TIME);
  return e;
}

void CameraOcclusionProtector::start() {
  camera = get_component<wh::Camera>();
  pivot = object().parent();
  const wh::Camera* cam = camera.get();
  if (!cam || !pivot) {
    Log::error("CameraOcclusionProtector on '{}' needs a Camera and a parent", object().path());
    return;
  }
  // With a 60 degree field of view, a near plane at 0.3 and a multiplier of 1.2, the half height
  // is tan(30°) * 0.3 * 1.2, about 0.21. At an aspect of 16:9 the half width is about 0.37, and
  // the radius, the half diagonal, about 0.42, so the sphere reaches the corners of the plane.
  const float half_fov = cam->fieldOfView * 0.5f * math::DEG2RAD;
  nearClipPlaneHalfHeight = std::tan(half_fov) * cam->nearClipPlane * nearClipPlaneExtentMultiplier;
  nearClipPlaneHalfWidth = nearClipPlaneHalfHeight * cam->actual_aspect();
  sphereCastRadius = glm::length(Vec2(nearClipPlaneHalfWidth, nearClipPlaneHalfHeight));
}

void CameraOcclusionProtector::late_update() {
  UpdateCameraPosition();
}

void CameraOcclusionProtector::UpdateCameraPosition() {
  const wh::Camera* cam = camera.get();
  if (!cam || !pivot) return;
  const Vec3 p = node().local_position();
  // Behind the pivot is negative local z; x and y keep their present values.
  Vec3 wanted(p.x, p.y, -distanceToTarget);
  // The near plane lies in front of the camera, so the sweep ends that much short of the full
  // distance: 2.2 for a distance of 2.5 and a near plane at 0.3.
  const float d = IsCameraOccluded(distanceToTarget - cam->nearClipPlane);
  if (d >= 0) wanted.z = -d;
  node().set_local_position(
      math::smooth_damp(p, wanted, cameraVelocity, occlusionMoveTime, time().delta_time()));
}

float CameraOcclusionProtector::IsCameraOccluded(float maxDistance) const {
  const Object* p = pivot.get();
  if (!p || maxDistance <= 0) return -1;
  // The setting names layers to skip while the cast wants layers to hit, hence the inversion: 4
  // skips layer 2 and keeps the rest.
  const uint32_t mask = ~uint32_t(ignoreLayerMask);
  const auto hit = world().system<Physics>().sphere_cast(p->node().position(), sphereCastRadius,
                                                         -node().forward(), maxDistance, mask);
  // Negative means a free view, which keeps a hit at distance 0 distinct; the caller tests for d
  // >= 0.
  if (!hit) return -1;
  return hit->distance + sphereCastRadius;
}

ClipPlaneCornerPoints CameraOcclusionProtector::GetNearClipPlaneCornerPoints(
    Vec3 cameraPosition) const {
  const wh::Camera* cam = camera.get();
  const float near = cam ? cam->nearClipPlane : 0.0f;
  const Vec3 centre = cameraPosition + node().forward() * near;
  const Vec3 right = node().right() * nearClipPlaneHalfWidth;
  const Vec3 up = node().up() * nearClipPlaneHalfHeight;
  // Upper left, upper right, lower left, lower right, as seen from the camera.
  return {centre - right + up, centre + right + up, centre - right - up, centre + right - up};
}

}  // namespace wh
