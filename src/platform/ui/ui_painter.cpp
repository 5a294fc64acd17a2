/*
 * Every draw call builds a triangle list in the element's rect units, and push() carries each
 * corner through the box's transform before storing it. quad(), pie() and text() share scratch_:
 * each clears it, fills it with three vertices per triangle and hands the whole list to Draw2D in
 * one call.
 */
#include "platform/ui/ui_painter.hpp"

#include <algorithm>
#include <cmath>

#include "platform/ui/font.hpp"
#include "platform/ui/ui_resources.hpp"

namespace wh {

void UiPainter::push(const UiBox& box, Vec2 p, Vec2 uv, Color color) {
  scratch_.push_back({box.to_screen.apply(p), uv, color});
}

void UiPainter::quad(const UiBox& box, Vec2 min, Vec2 max, Vec2 uv_min, Vec2 uv_max, Color color,
                     TextureId texture) {
  // Only the positions and alpha are tested, so swapped texture coordinates pass through and
  // mirror the picture.
  if (color.a <= 0 || min.x >= max.x || min.y >= max.y) return;
  scratch_.clear();
  const Vec2 a = min, b{max.x, min.y}, c = max, d{min.x, max.y};
  const Vec2 ua = uv_min, ub{uv_max.x, uv_min.y}, uc = uv_max, ud{uv_min.x, uv_max.y};
  push(box, a, ua, color);
  push(box, b, ub, color);
  push(box, c, uc, color);
  push(box, a, ua, color);
  push(box, c, uc, color);
  push(box, d, ud, color);
  draw_.triangles(scratch_.data(), scratch_.size(), texture);
}

void UiPainter::pie(const UiBox& box, Vec2 min, Vec2 max, Vec2 uv_min, Vec2 uv_max, float start_deg,
                    float sweep_deg, Color color, TextureId texture) {
  if (color.a <= 0 || sweep_deg == 0 || min.x >= max.x || min.y >= max.y) return;
  // Beyond a full turn the fan would overlap itself, and a translucent colour would be blended
  // twice there.
  sweep_deg = std::clamp(sweep_deg, -360.0f, 360.0f);
  // The edge points: start, end, and every corner passed on the way; between
  // them the boundary is straight, so the fan covers the rect exactly.
  std::vector<float> angles{start_deg};
  const float dir = sweep_deg > 0 ? 1.0f : -1.0f;
  const float end = start_deg + sweep_deg;
  // The square's corners lie at 45 + 90k degrees. This finds the first one strictly past the start
  // in the turning direction, so a start on a corner is not listed twice: from 45 turning positive
  // it gives 135, from 90 turning negative it gives 45.
  float corner = dir > 0 ? std::floor((start_deg - 45.0f) / 90.0f + 1.0f) * 90.0f + 45.0f
                         : std::ceil((start_deg - 45.0f) / 90.0f - 1.0f) * 90.0f + 45.0f;
  for (; dir > 0 ? corner < end : corner > end; corner += dir * 90.0f) angles.push_back(corner);
  angles.push_back(end);
  const Vec2 centre = (min + max) * 0.5f, half = (max - min) * 0.5f;
  const Vec2 uv_centre = (uv_min + uv_max) * 0.5f, uv_half = (uv_max - uv_min) * 0.5f;
  const auto edge = [&](float deg) {
    const float r = deg * math::DEG2RAD;
    Vec2 d{std::cos(r), std::sin(r)};
    // At 30 degrees (0.866, 0.5) becomes (1, 0.577). The divisor cannot be 0, as sine and cosine
    // never vanish together.
    return d / std::max(std::abs(d.x), std::abs(d.y));  // onto the square's edge
  };
  scratch_.clear();
  for (size_t i = 0; i + 1 < angles.size(); ++i) {
    const Vec2 p = edge(angles[i]), q = edge(angles[i + 1]);
    push(box, centre, uv_centre, color);
    // The same offset scales both the position and the texture coordinates, so the picture stays
    // in place while the sweep changes.
    push(box, centre + p * half, uv_centre + p * uv_half, color);
    push(box, centre + q * half, uv_centre + q * uv_half, color);
  }
  draw_.triangles(scratch_.data(), scratch_.size(), texture);
}

void UiPainter::text(const UiBox& box, const TextLayoutInput& layout, bool bold, Color color) {
  if (color.a <= 0 || layout.text.empty()) return;
  const Font& font = resources_.font(bold);
  // The caller's layout is const, so the font goes into a copy. It must be the face whose atlas is
  // bound below, because the glyphs' texture coordinates refer to that atlas.
  TextLayoutInput in = layout;
  in.font = &font;
  layout_text(in, glyphs_);
  if (glyphs_.empty()) return;
  scratch_.clear();
  for (const GlyphQuad& g : glyphs_) {
    const Vec2 b{g.max.x, g.min.y}, d{g.min.x, g.max.y};
    const Vec2 ub{g.uv_max.x, g.uv_min.y}, ud{g.uv_min.x, g.uv_max.y};
    push(box, g.min, g.uv_min, color);
    push(box, b, ub, color);
    push(box, g.max, g.uv_max, color);
    push(box, g.min, g.uv_min, color);
    push(box, g.max, g.uv_max, color);
    push(box, d, ud, color);
  }
  draw_.triangles(scratch_.data(), scratch_.size(), resources_.font_texture(bold));
}

}  // namespace wh
