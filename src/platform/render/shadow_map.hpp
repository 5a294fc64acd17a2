#pragma once
// The sun's shadow map of the high quality levels: the shadow casters' depth
// seen from the sun, over a square around what the camera looks at. Internal.
#include <cstdint>
#include <vector>

#include "platform/render/draw_item.hpp"

namespace wh {

class MeshPass;
struct QualitySettings;
struct RenderStats;

class ShadowMap {
 public:
  static constexpr float CASTER_DEPTH = 400;  // metres of casters towards the sun

  ShadowMap() = default;
  ~ShadowMap();
  ShadowMap(const ShadowMap&) = delete;
  ShadowMap& operator=(const ShadowMap&) = delete;

  void release();
  // Draws the map and fills the shadow fields of `lighting`; leaves them
  // off if the map cannot be made.
  void render(MeshPass& meshes, const std::vector<DrawItem>& items, const ViewSetup& view,
              const QualitySettings& quality, ViewLighting& lighting, RenderStats& stats);

 private:
  bool ensure(int size, int depth_bits);
  Mat4 light_matrix(const ViewSetup& view, Vec3 sun_dir, float distance) const;

  uint32_t fbo_ = 0;
  uint32_t texture_ = 0;
  int size_ = 0;
  int depth_bits_ = 0;
};

}  // namespace wh
