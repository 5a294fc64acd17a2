#pragma once
// On the camera of the third-person rig: keeps the camera `distanceToTarget`
// behind the pivot (its parent), and pulls it in front of whatever stands
// between the pivot and the camera. The probe is a sphere as wide as the
// camera's widened near plane, so the near plane never cuts into a wall.
#include <string>

#include "actors/clip_plane_corner_points.hpp"
#include "platform/core/component.hpp"

namespace wh {

class Camera;

class CameraOcclusionProtector : public Component {
  WH_COMPONENT(CameraOcclusionProtector)
 public:
  static constexpr float MIN_DISTANCE_TO_PLAYER = 1;
  static constexpr float MAX_DISTANCE_TO_PLAYER = 5;
  static constexpr float MIN_NEAR_CLIP_PLANE_EXTENT_MULTIPLIER = 1;
  static constexpr float MAX_NEAR_CLIP_PLANE_EXTENT_MULTIPLIER = 2;
  static constexpr float MIN_OCCLUSION_MOVE_TIME = 0;
  static constexpr float MAX_OCCLUSION_MOVE_TIME = 1;

  float distanceToTarget = 2.5f;
  float nearClipPlaneExtentMultiplier = 1.2f;
  float occlusionMoveTime = 0.025f;  // seconds of smoothing of the camera's moves
  int ignoreLayerMask = 0;           // bit n: the probe ignores layer n
  Ref<wh::Camera> camera;
  ObjRef pivot;
  Vec3 cameraVelocity{0.0f};
  float nearClipPlaneHalfHeight = 0;
  float nearClipPlaneHalfWidth = 0;
  float sphereCastRadius = 0;

  void describe(Fields& f) override;
  std::string check() const override;
  void start() override;
  void late_update() override;

  void UpdateCameraPosition();
  // The distance from the pivot at which the camera clears the obstacle, or -1 if none.
  float IsCameraOccluded(float maxDistance) const;
  ClipPlaneCornerPoints GetNearClipPlaneCornerPoints(Vec3 cameraPosition) const;
};

}  // namespace wh
