#pragma once
// A camera looks along its node's forward (+z) with +y up. The scene's view
// is the enabled camera without a target texture that has the highest
// `depth` (the one enabled last among equals), so content switches views by
// switching camera objects on and off. A camera with a `targetTexture` draws
// into that texture instead (the minimap), before the main view.
#include "platform/core/component.hpp"
#include "platform/render/render_texture.hpp"

namespace wh {

class Camera : public Component {
  WH_COMPONENT(Camera)
 public:
  float fieldOfView = 60;  // vertical, degrees
  float nearClipPlane = 0.3f;
  float farClipPlane = 1000;
  float aspect = 0;  // width / height; 0 follows the screen or the target texture
  float depth = 0;
  Color backgroundColor{0.53f, 0.72f, 0.9f, 1};  // the sky
  bool orthographic = false;
  float orthographicSize = 5;  // half the view's height, in metres
  int cullingMask = -1;        // layers drawn: bit n for layer n
  Ref<RenderTexture> targetTexture;

  void describe(Fields& f) override {
    f("fieldOfView", fieldOfView)("nearClipPlane", nearClipPlane)("farClipPlane", farClipPlane)(
        "aspect", aspect)("depth", depth)("backgroundColor", backgroundColor)(
        "orthographic", orthographic)("orthographicSize", orthographicSize)(
        "cullingMask", cullingMask)("targetTexture", targetTexture);
  }
  std::string check() const override;
  void on_enable() override;
  void on_disable() override;

  // The view's width over height as drawn now.
  float actual_aspect() const;
  Mat4 view_matrix() const;
  Mat4 projection_matrix() const;
  Mat4 view_projection() const { return projection_matrix() * view_matrix(); }
  // x and y from 0 to 1 across the view (0, 0 at the bottom left), z the
  // distance in front of the camera (negative behind it).
  Vec3 world_to_viewport_point(Vec3 world) const;
  bool draws_layer(int layer) const { return (cullingMask >> (layer & 31)) & 1; }

  // The scene's main view, if any.
  static Camera* main();

 private:
  friend class RenderScene;
  uint64_t enable_serial_ = 0;
};

}  // namespace wh
