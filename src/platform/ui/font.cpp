/*
 * Fills one glyph table, coverage atlas and set of metrics from either of two sources: a TrueType
 * file packed by stb_truetype, or rectangles from stb_easy_font drawn into a grid of cells. Both
 * express offsets and advances in pixels at `BAKE_SIZE`, so text layout need not know which one it
 * has. `load` touches the members only after its last possible failure, so a failed load keeps the
 * previous face.
 */
#include "platform/ui/font.hpp"

#include <stb_truetype.h>

#include <algorithm>
#include <fstream>
#include <iterator>

#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wunused-function"
#pragma GCC diagnostic ignored "-Wsign-compare"
#pragma GCC diagnostic ignored "-Wmissing-field-initializers"
#include <stb_easy_font.h>
#pragma GCC diagnostic pop

namespace wh {
namespace {

constexpr int ATLAS_W = 1024;
constexpr int ATLAS_H = 1024;
// Punctuation beyond Latin-1 that typed texts use: dashes, quotes, bullet,
// ellipsis, euro.
constexpr int EXTRA_CODEPOINTS[] = {0x2013, 0x2014, 0x2018, 0x2019, 0x201C,
                                    0x201D, 0x2022, 0x2026, 0x20AC};
constexpr int EXTRA_COUNT = int(std::size(EXTRA_CODEPOINTS));

// An empty file counts as unreadable, so the parser always gets some bytes.
bool read_file(const std::filesystem::path& file, std::vector<uint8_t>& out) {
  std::ifstream in(file, std::ios::binary);
  if (!in) return false;
  out.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
  return !out.empty();
}

// Texture coordinates are divided by the atlas size; offsets and advance stay in baked pixels.
Glyph glyph_of(const stbtt_packedchar& c) {
  Glyph g;
  g.uv0 = {float(c.x0) / ATLAS_W, float(c.y0) / ATLAS_H};
  g.uv1 = {float(c.x1) / ATLAS_W, float(c.y1) / ATLAS_H};
  g.offset0 = {c.xoff, c.yoff};
  g.offset1 = {c.xoff2, c.yoff2};
  g.advance = c.xadvance;
  return g;
}

}  // namespace

bool Font::load(const std::filesystem::path& file, std::string* error) {
  std::vector<uint8_t> ttf;
  if (!read_file(file, ttf)) {
    if (error) *error = "cannot read " + file.string();
    return false;
  }
  // `info` points into `ttf` rather than copying it, so the bytes must live until the metrics
  // below are read.
  stbtt_fontinfo info;
  if (!stbtt_InitFont(&info, ttf.data(), stbtt_GetFontOffsetForIndex(ttf.data(), 0))) {
    if (error) *error = file.string() + " is not a TrueType font";
    return false;
  }
  std::vector<uint8_t> atlas(size_t(ATLAS_W) * ATLAS_H, 0);
  stbtt_pack_context pack;
  // Leaves 2 pixels between glyphs so that filtered sampling does not pick up a neighbour.
  if (!stbtt_PackBegin(&pack, atlas.data(), ATLAS_W, ATLAS_H, 0, 2, nullptr)) {
    if (error) *error = "cannot pack " + file.string();
    return false;
  }
  // The sizes match the ranges below: 95 characters from 32 to 126, and 96 from 160 to 255. The
  // control codes between them are left out.
  std::vector<stbtt_packedchar> ascii(95), latin(96), extra(EXTRA_COUNT);
  stbtt_pack_range ranges[3] = {};
  // `STBTT_POINT_SIZE` makes the size mean pixels per em instead of ascent to descent, which must
  // agree with the em scale used for the metrics below.
  ranges[0] = {STBTT_POINT_SIZE(BAKE_SIZE), 32, nullptr, 95, ascii.data(), 0, 0};
  ranges[1] = {STBTT_POINT_SIZE(BAKE_SIZE), 160, nullptr, 96, latin.data(), 0, 0};
  // stb_truetype wants a pointer to non-const ints, hence the copy. With a list given, the range's
  // first code point is not used.
  int extra_points[EXTRA_COUNT];
  for (int i = 0; i < EXTRA_COUNT; ++i) extra_points[i] = EXTRA_CODEPOINTS[i];
  ranges[2] = {STBTT_POINT_SIZE(BAKE_SIZE), 0, extra_points, EXTRA_COUNT, extra.data(), 0, 0};
  const int packed = stbtt_PackFontRanges(&pack, ttf.data(), 0, ranges, 3);
  stbtt_PackEnd(&pack);
  if (!packed) {
    if (error) *error = "glyphs of " + file.string() + " do not fit the atlas";
    return false;
  }
  glyphs_.clear();
  for (int i = 0; i < 95; ++i) glyphs_[uint32_t(32 + i)] = glyph_of(ascii[size_t(i)]);
  for (int i = 0; i < 96; ++i) glyphs_[uint32_t(160 + i)] = glyph_of(latin[size_t(i)]);
  for (int i = 0; i < EXTRA_COUNT; ++i)
    glyphs_[uint32_t(EXTRA_CODEPOINTS[i])] = glyph_of(extra[size_t(i)]);
  // '?' is in the first range, so this lookup finds a baked glyph and does not insert an empty
  // one.
  missing_ = glyphs_['?'];
  int asc = 0, desc = 0, gap = 0;
  stbtt_GetFontVMetrics(&info, &asc, &desc, &gap);
  const float scale = stbtt_ScaleForMappingEmToPixels(&info, BAKE_SIZE);
  ascent_ = float(asc) * scale;
  descent_ = float(desc) * scale;
  line_gap_ = float(gap) * scale;
  atlas_ = std::move(atlas);
  atlas_w_ = ATLAS_W;
  atlas_h_ = ATLAS_H;
  fallback_ = false;
  return true;
}

void Font::make_fallback() {
  // stb_easy_font draws each character as a few rectangles about 7 units
  // tall; they are rasterised into cells at 4 pixels a unit.
  constexpr int UNIT = 4, CELL_W = 12 * UNIT, CELL_H = 12 * UNIT, COLS = 16;
  // 16 columns by 6 rows hold the 95 characters in an atlas of 768x288 pixels.
  atlas_w_ = COLS * CELL_W;
  atlas_h_ = 6 * CELL_H;
  atlas_.assign(size_t(atlas_w_) * size_t(atlas_h_), 0);
  glyphs_.clear();
  std::vector<char> quads(16 * 1024);
  for (int c = 32; c < 127; ++c) {
    // 'A' (65) is cell 33: column 1, row 2, so its corner is at pixel (48, 96).
    const int cell = c - 32, cx = (cell % COLS) * CELL_W, cy = (cell / COLS) * CELL_H;
    char text[2] = {char(c), 0};
    const int n = stb_easy_font_print(0, 0, text, nullptr, quads.data(), int(quads.size()));
    const float* v = reinterpret_cast<const float*>(quads.data());
    for (int q = 0; q < n; ++q) {
      // Four vertices of 16 bytes (x, y, z, colour) a quad; corners 0 and 2.
      const float* a = v + q * 16;
      // Corners are in font units from the cell's own origin; clipping to the cell below keeps a
      // shape out of its neighbours.
      const int x0 = int(a[0] * UNIT), y0 = int(a[1] * UNIT);
      const int x1 = int(a[8] * UNIT), y1 = int(a[9] * UNIT);
      for (int y = std::max(0, y0); y < std::min(CELL_H, y1); ++y)
        for (int x = std::max(0, x0); x < std::min(CELL_W, x1); ++x)
          atlas_[size_t(cy + y) * size_t(atlas_w_) + size_t(cx + x)] = 255;
    }
    // The quad covers the whole cell, blank margin included, so the glyph keeps its place relative
    // to the pen.
    Glyph g;
    g.uv0 = {float(cx) / float(atlas_w_), float(cy) / float(atlas_h_)};
    g.uv1 = {float(cx + CELL_W) / float(atlas_w_), float(cy + CELL_H) / float(atlas_h_)};
    // This comes to 1.2 baked pixels per atlas pixel, or 4.8 per font unit. The quad then runs
    // from 33.6 above the baseline to 24 below it and is 57.6 wide.
    const float k = BAKE_SIZE / 10.0f / UNIT;  // cells map to a 48 pixel em
    g.offset0 = {0, -7.0f * UNIT * k};         // capitals span units 0..7, the baseline
    g.offset1 = {CELL_W * k, (CELL_H - 7.0f * UNIT) * k};
    g.advance = float(stb_easy_font_width(text)) * UNIT * k;
    glyphs_[uint32_t(c)] = g;
  }
  missing_ = glyphs_['?'];
  // No font file supplies metrics here, so they are fixed shares of the em, giving a line height
  // of 52.8.
  ascent_ = BAKE_SIZE * 0.8f;
  descent_ = -BAKE_SIZE * 0.3f;
  line_gap_ = 0;
  fallback_ = true;
}

// The reference points into the table or at `missing_`; a later successful `load` or
// `make_fallback` replaces what it refers to.
const Glyph& Font::glyph(uint32_t codepoint) const {
  auto it = glyphs_.find(codepoint);
  return it == glyphs_.end() ? missing_ : it->second;
}

}  // namespace wh
