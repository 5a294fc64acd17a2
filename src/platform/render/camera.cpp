/*
 * Turns a camera component's settings and its node's pose into view and projection matrices, and
 * keeps the camera listed in the renderer's scene while it is enabled. The projection depends on
 * actual_aspect(), so it can change with the screen or target texture without any field being
 * edited.
 */
#include "platform/render/camera.hpp"

#include <glm/gtc/matrix_transform.hpp>

#include "platform/core/world.hpp"
#include "platform/render/render_scene.hpp"
#include "platform/render/renderer.hpp"

namespace wh {

WH_REGISTER_COMPONENT(Camera)

std::string Camera::check() const {
  // Written as a negated comparison so that NaN is refused too.
  if (!(nearClipPlane > 0)) return "nearClipPlane must be above 0";
  if (!(farClipPlane > nearClipPlane)) return "farClipPlane must be beyond nearClipPlane";
  if (!orthographic && !(fieldOfView > 0 && fieldOfView < 180))
    return "fieldOfView must be between 0 and 180 degrees";
  if (orthographic && !(orthographicSize > 0)) return "orthographicSize must be above 0";
  if (aspect < 0) return "aspect must be 0 (automatic) or above";
  return {};
}

void Camera::on_enable() {
  world().system<Renderer>().scene().add(this);
}

void Camera::on_disable() {
  if (Renderer* r = world().find_system<Renderer>()) r->scene().remove(this);
}

float Camera::actual_aspect() const {
  // An explicit aspect wins over the target texture, then the screen; 16:9 is the fallback when
  // there is no renderer or the screen has no height.
  if (aspect > 0) return aspect;
  if (const RenderTexture* t = targetTexture.get()) return t->aspect();
  if (const Renderer* r = world().find_system<Renderer>()) {
    const Vec2 s = r->screen_size();
    if (s.y > 0) return s.x / s.y;
  }
  return 16.0f / 9.0f;
}

Mat4 Camera::view_matrix() const {
  // Only the pose: a scaled camera object must not stretch the view.
  const Mat4 pose =
      glm::translate(Mat4(1.0f), node().position()) * glm::mat4_cast(node().rotation());
  return glm::inverse(pose);
}

Mat4 Camera::projection_matrix() const {
  // In the orthographic case, a size of 5 with an aspect of 1.6 spans -8 to 8 across and -5 to 5
  // up. Both projections map depth to -1 to 1, OpenGL's default clip range.
  const float a = actual_aspect();
  // Both the world and the view are left-handed (+z away from the viewer).
  if (orthographic)
    return glm::orthoLH_NO(-orthographicSize * a, orthographicSize * a, -orthographicSize,
                           orthographicSize, nearClipPlane, farClipPlane);
  return glm::perspectiveLH_NO(fieldOfView * math::DEG2RAD, a, nearClipPlane, farClipPlane);
}

Vec3 Camera::world_to_viewport_point(Vec3 world_point) const {
  const Vec4 view = view_matrix() * Vec4(world_point, 1.0f);
  const Vec4 clip = projection_matrix() * view;
  // Keeps the division finite for points level with the camera. Behind a perspective camera w is
  // negative and x and y come out mirrored, so callers must check the returned z first.
  const float w = std::abs(clip.w) > 1e-6f ? clip.w : 1e-6f;
  return {clip.x / w * 0.5f + 0.5f, clip.y / w * 0.5f + 0.5f, view.z};
}

Camera* Camera::main() {
  World* w = World::current();
  Renderer* r = w ? w->find_system<Renderer>() : nullptr;
  return r ? r->scene().main_camera() : nullptr;
}

}  // namespace wh
