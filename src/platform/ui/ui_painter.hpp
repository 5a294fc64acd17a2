#pragma once
// Turns UI elements into overlay triangles: rect quads, radial and linear
// fills, text. Coordinates are the element's own rect units; its box maps
// them to the screen.
#include <string>
#include <vector>

#include "platform/render/draw2d.hpp"
#include "platform/ui/text_layout.hpp"
#include "platform/ui/ui_box.hpp"

namespace wh {

class Font;
class RenderTexture;
class UiResources;

class UiPainter {
 public:
  UiPainter(Draw2D& draw, UiResources& resources) : draw_(draw), resources_(resources) {}

  // A rect with texture coordinates given at its min and max corners.
  void quad(const UiBox& box, Vec2 min, Vec2 max, Vec2 uv_min, Vec2 uv_max, Color color,
            TextureId texture);
  // A pie of the rect from `start_deg` turning `sweep_deg` (negative:
  // clockwise), angles measured in the rect stretched to a square.
  void pie(const UiBox& box, Vec2 min, Vec2 max, Vec2 uv_min, Vec2 uv_max, float start_deg,
           float sweep_deg, Color color, TextureId texture);
  void text(const UiBox& box, const TextLayoutInput& layout, bool bold, Color color);

  UiResources& resources() { return resources_; }

 private:
  void push(const UiBox& box, Vec2 p, Vec2 uv, Color color);

  Draw2D& draw_;
  UiResources& resources_;
  std::vector<Vertex2D> scratch_;
  std::vector<GlyphQuad> glyphs_;
};

}  // namespace wh
