#pragma once
// A TrueType font baked into a glyph atlas (coverage bytes) for the UI's
// text, with the metrics to lay text out. A font file that cannot be read
// gives a blocky built-in face instead, so text still shows.
#include <cstdint>
#include <filesystem>
#include <string>
#include <unordered_map>
#include <vector>

#include "platform/core/math.hpp"

namespace wh {

struct Glyph {
  Vec2 uv0, uv1;          // in the atlas, 0..1 (v down)
  Vec2 offset0, offset1;  // the quad from the pen, in baked pixels, +y down
  float advance = 0;      // baked pixels
};

class Font {
 public:
  static constexpr float BAKE_SIZE = 48;  // pixels per em in the atlas

  // Reads and bakes a .ttf file; false with the reason if it cannot.
  bool load(const std::filesystem::path& file, std::string* error);
  // The built-in face: blocky, ASCII only.
  void make_fallback();
  bool fallback() const { return fallback_; }

  // The glyph for a code point; '?' for one the font lacks.
  const Glyph& glyph(uint32_t codepoint) const;
  // Metrics in baked pixels.
  float ascent() const { return ascent_; }
  float descent() const { return descent_; }  // below the baseline, negative
  float line_height() const { return ascent_ - descent_ + line_gap_; }

  int atlas_width() const { return atlas_w_; }
  int atlas_height() const { return atlas_h_; }
  const std::vector<uint8_t>& atlas() const { return atlas_; }

 private:
  std::unordered_map<uint32_t, Glyph> glyphs_;
  Glyph missing_;
  std::vector<uint8_t> atlas_;
  int atlas_w_ = 0;
  int atlas_h_ = 0;
  float ascent_ = 0, descent_ = 0, line_gap_ = 0;
  bool fallback_ = false;
};

}  // namespace wh
