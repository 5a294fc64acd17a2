#pragma once
// Lays text out in a rect: UTF-8 decoding, explicit and word-wrapped lines,
// alignment, and clipping, so no glyph reaches outside the rect. Lines that
// do not fit the rect's height are left out.
#include <optional>
#include <string_view>
#include <vector>

#include "platform/core/math.hpp"

namespace wh {

class Font;

enum class TextAnchor : uint8_t {
  UpperLeft,
  UpperCenter,
  UpperRight,
  MiddleLeft,
  MiddleCenter,
  MiddleRight,
  LowerLeft,
  LowerCenter,
  LowerRight,
};
std::optional<TextAnchor> text_anchor_from_name(std::string_view name);

struct GlyphQuad {
  Vec2 min, max;        // rect units, +y up
  Vec2 uv_min, uv_max;  // atlas coordinates at min and max
};

struct TextLayoutInput {
  std::string_view text;
  const Font* font = nullptr;
  float size = 14;  // em size, rect units
  Vec2 rect_min{0}, rect_max{0};
  TextAnchor anchor = TextAnchor::UpperLeft;
  bool wrap = true;
  float line_spacing = 1;
};

void layout_text(const TextLayoutInput& in, std::vector<GlyphQuad>& out);
std::vector<uint32_t> decode_utf8(std::string_view text);

}  // namespace wh
