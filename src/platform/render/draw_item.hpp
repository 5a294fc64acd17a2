#pragma once
// One primitive of this frame as the passes see it, and what a view needs to
// draw the scene. Internal.
#include <algorithm>
#include <cstdint>

#include "platform/core/math.hpp"
#include "platform/render/primitive_shape.hpp"
#include "platform/render/shaders.hpp"

namespace wh {

struct DrawItem {
  Mat4 model;
  Color color;
  Vec3 centre;  // of the world-space bounding box
  Vec3 half;    // its half sizes
  float radius;
  PrimitiveShape shape;
  int layer;
  bool mirrored;  // a negative scale turns the triangles inside out
  bool cast_shadow;
  bool blob;
  bool transparent;
};

// The scene lighting for one view. Not called `Lighting`: the game has a
// component of that name in this namespace, and two classes of one name break
// the one-definition rule; the loader then gives both the same implicit
// constructor, and this one's fields stay unset.
struct ViewLighting {
  Vec3 sun_dir{0, -1, 0};
  Vec3 sun_color{0};
  Vec3 ambient{0.4f};
  int point_count = 0;
  Vec4 point_pos[shaders::MAX_POINT_LIGHTS];
  Vec3 point_color[shaders::MAX_POINT_LIGHTS];
  Vec3 fog{0, 1, 0};  // start, end, on
  Vec3 fog_color{0};
  int shadow_taps = 0;  // 0: no shadow map in this view
  float shadow_texel = 0;
  Mat4 shadow_vp{1.0f};
  uint32_t shadow_texture = 0;
};

struct ViewSetup {
  Mat4 view_proj{1.0f};
  Vec3 position{0};
  Vec3 forward{0, 0, 1};
  Vec3 right{1, 0, 0};
  Vec3 up{0, 1, 0};
  int culling_mask = -1;
  // Pixels a metre covers at a distance of one metre (at any distance when
  // orthographic), to judge how large a shape shows.
  float pixel_scale = 1;
  bool orthographic = false;
  Vec2 target_size{1, 1};  // pixels

  float pixel_radius(float radius, float depth) const {
    return orthographic ? radius * pixel_scale : radius * pixel_scale / std::max(depth, 1e-3f);
  }
};

}  // namespace wh
