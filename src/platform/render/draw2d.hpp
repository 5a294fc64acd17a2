#pragma once
// Flat drawing over the 3D view for the UI: coloured, textured triangles in
// window pixels with the origin at the bottom left and +y up, drawn in the
// order given.
#include <cstddef>
#include <cstdint>

#include "platform/core/math.hpp"

namespace wh {

// 0 is a white pixel: plain colour.
using TextureId = uint32_t;

enum class TextureFormat : uint8_t {
  Rgba8,   // 4 bytes a pixel
  Alpha8,  // 1 byte a pixel: white with that coverage (glyph atlases)
};

struct Vertex2D {
  Vec2 position;  // pixels
  Vec2 uv;
  Color color;  // multiplies the texture
};

class Draw2D {
 public:
  virtual ~Draw2D() = default;
  // The size of the area drawn, in pixels.
  virtual Vec2 size() const = 0;
  // `count` is a multiple of 3.
  virtual void triangles(const Vertex2D* vertices, size_t count, TextureId texture) = 0;
};

// Something drawn after the 3D view of each frame (the UI).
class RenderOverlay {
 public:
  virtual ~RenderOverlay() = default;
  virtual void draw_overlay(Draw2D& draw) = 0;
};

}  // namespace wh
