/*
 * Turns a UTF-8 string into clipped glyph quads with atlas coordinates. layout_text decodes the
 * string, cuts it into paragraphs at newlines and has wrap_paragraph append their lines to one
 * list; it then places the lines that fit by the anchor and clips each glyph to the rect. Widths
 * and heights are font metrics times one scale, the wanted size over the font's baked size, so
 * they compare directly with the rect.
 */
#include "platform/ui/text_layout.hpp"

#include <algorithm>

#include "platform/ui/font.hpp"

namespace wh {
namespace {

// Must keep the order of TextAnchor, because the index of the matching name is cast to the enum.
constexpr const char* ANCHOR_NAMES[] = {"UpperLeft",  "UpperCenter",  "UpperRight",
                                        "MiddleLeft", "MiddleCenter", "MiddleRight",
                                        "LowerLeft",  "LowerCenter",  "LowerRight"};

struct Line {
  std::vector<uint32_t> chars;
  float width = 0;  // without trailing spaces
};

float advance(const Font& f, uint32_t c, float scale) {
  return f.glyph(c).advance * scale;
}

float width_of(const Font& f, const std::vector<uint32_t>& cs, size_t from, size_t to,
               float scale) {
  float w = 0;
  for (size_t i = from; i < to; ++i) w += advance(f, cs[i], scale);
  return w;
}

// Trailing spaces stay in the line but not in its width, so centred and right-aligned lines are
// placed by their visible text. The line is moved out and then reset, ready for the caller to fill
// again.
void finish_line(Line& line, const Font& f, float scale, std::vector<Line>& out) {
  size_t end = line.chars.size();
  while (end > 0 && line.chars[end - 1] == ' ') --end;
  line.width = width_of(f, line.chars, 0, end, scale);
  out.push_back(std::move(line));
  line = {};
}

// Greedy word wrap of one paragraph; a word wider than the rect is broken
// between characters.
void wrap_paragraph(const std::vector<uint32_t>& cs, const Font& f, float scale, float max_w,
                    bool wrap, std::vector<Line>& out) {
  Line line;
  float line_w = 0;
  size_t i = 0;
  while (i < cs.size()) {
    size_t j = i;
    while (j < cs.size() && cs[j] != ' ') ++j;
    while (j < cs.size() && cs[j] == ' ') ++j;
    size_t word_end = j;
    while (word_end > i && cs[word_end - 1] == ' ') --word_end;
    // Each step takes a word with the spaces after it, but measures the word alone, so trailing
    // spaces never push a word that fits onto the next line.
    const float word_w = width_of(f, cs, i, word_end, scale);
    if (wrap && !line.chars.empty() && line_w + word_w > max_w) {
      finish_line(line, f, scale, out);
      line_w = 0;
    }
    for (size_t k = i; k < j; ++k) {
      const float a = advance(f, cs[k], scale);
      // Breaks inside a word only if the word is wider than the whole rect. With max_w 100 and
      // characters 30 wide, a five-letter word (150) breaks after three, as 90 + 30 is over 100. A
      // line takes at least one character first, so a very narrow rect still makes progress.
      if (wrap && cs[k] != ' ' && !line.chars.empty() && line_w + a > max_w && word_w > max_w) {
        finish_line(line, f, scale, out);
        line_w = 0;
      }
      if (line.chars.empty() && cs[k] == ' ' && !out.empty()) continue;  // no leading spaces
      line.chars.push_back(cs[k]);
      line_w += a;
    }
    i = j;
  }
  // Runs for an empty paragraph too, so a blank line in the text keeps its height.
  finish_line(line, f, scale, out);
}

// Cuts the quad to the rect and moves its atlas coordinates in proportion: a quad from x 0 to 10
// cut at 5 ends halfway through its u range. Returns false, with q unchanged, if nothing is left.
bool clip(GlyphQuad& q, Vec2 lo, Vec2 hi) {
  GlyphQuad c = q;
  c.min = glm::max(q.min, lo);
  c.max = glm::min(q.max, hi);
  if (c.min.x >= c.max.x || c.min.y >= c.max.y) return false;
  const Vec2 size = q.max - q.min;
  const auto uv_at = [&](Vec2 p) {
    const Vec2 t = (p - q.min) / glm::max(size, Vec2(1e-6f));
    return q.uv_min + (q.uv_max - q.uv_min) * t;
  };
  c.uv_min = uv_at(c.min);
  c.uv_max = uv_at(c.max);
  q = c;
  return true;
}

}  // namespace

std::optional<TextAnchor> text_anchor_from_name(std::string_view name) {
  for (int i = 0; i < 9; ++i)
    if (name == ANCHOR_NAMES[i]) return TextAnchor(i);
  return std::nullopt;
}

std::vector<uint32_t> decode_utf8(std::string_view s) {
  std::vector<uint32_t> out;
  for (size_t i = 0; i < s.size();) {
    const auto b = uint8_t(s[i]);
    // The lead byte's high bits give the number of bytes that follow, -1 for a byte that cannot
    // lead. For C3 A9, extra is 1, the mask 0x1f leaves 3, and (3 << 6) | 0x29 gives U+00E9.
    int extra = b < 0x80 ? 0 : (b >> 5) == 6 ? 1 : (b >> 4) == 14 ? 2 : (b >> 3) == 30 ? 3 : -1;
    if (extra < 0 || i + size_t(extra) >= s.size()) {
      out.push_back('?');  // a stray byte
      ++i;
      continue;
    }
    uint32_t cp = extra == 0 ? b : b & (0x3f >> extra);
    bool ok = true;
    for (int k = 1; k <= extra; ++k) {
      const auto c = uint8_t(s[i + size_t(k)]);
      ok = ok && (c >> 6) == 2;
      cp = (cp << 6) | (c & 0x3f);
    }
    out.push_back(ok ? cp : '?');
    // After a bad sequence only the lead byte is skipped, so a valid character right behind it is
    // still decoded.
    i += ok ? size_t(extra) + 1 : 1;
  }
  return out;
}

void layout_text(const TextLayoutInput& in, std::vector<GlyphQuad>& out) {
  out.clear();
  if (!in.font || in.text.empty() || in.size <= 0) return;
  const Font& f = *in.font;
  const float scale = in.size / Font::BAKE_SIZE;
  const Vec2 lo = in.rect_min, hi = in.rect_max;
  const float max_w = hi.x - lo.x;
  std::vector<Line> lines;
  const std::vector<uint32_t> cs = decode_utf8(in.text);
  std::vector<uint32_t> para;
  // Goes one step past the end to flush the last paragraph, which needs no newline after it.
  for (size_t i = 0; i <= cs.size(); ++i) {
    if (i == cs.size() || cs[i] == '\n') {
      wrap_paragraph(para, f, scale, max_w, in.wrap, lines);
      para.clear();
    } else if (cs[i] != '\r') {
      para.push_back(cs[i] == '\t' ? ' ' : cs[i]);
    }
  }
  const float line_h = f.line_height() * scale * in.line_spacing;
  // n lines take (n - 1) * line_h + glyph_h, as the last needs no spacing below it. With line_h 24
  // and glyph_h 20, a rect 68 high holds three; the half unit of slack below absorbs rounding.
  const float glyph_h = (f.ascent() - f.descent()) * scale;
  // Whole lines only: a line that would stick out below the rect is left out.
  size_t fit = 0;
  while (fit < lines.size() && float(fit) * line_h + glyph_h <= (hi.y - lo.y) + 0.5f) ++fit;
  if (fit == 0) return;
  const float block_h = float(fit - 1) * line_h + glyph_h;
  const int col = int(in.anchor) % 3, row = int(in.anchor) / 3;
  // The upper edge of the block, with +y up: a block 40 high in the middle of a rect from 0 to 100
  // has its top at 70.
  const float top = row == 0 ? hi.y : row == 1 ? (lo.y + hi.y + block_h) * 0.5f : lo.y + block_h;
  for (size_t l = 0; l < fit; ++l) {
    const Line& line = lines[l];
    const float baseline = top - f.ascent() * scale - float(l) * line_h;
    float pen = col == 0 ? lo.x : col == 1 ? (lo.x + hi.x - line.width) * 0.5f : hi.x - line.width;
    for (uint32_t c : line.chars) {
      const Glyph& g = f.glyph(c);
      GlyphQuad q;
      q.min = {pen + g.offset0.x * scale, baseline - g.offset1.y * scale};
      q.max = {pen + g.offset1.x * scale, baseline - g.offset0.y * scale};
      // The glyph's offsets run downwards, so the quad's lower edge comes from offset1.y and takes
      // uv1.y; unswapped, the glyphs would be upside down.
      q.uv_min = {g.uv0.x, g.uv1.y};
      q.uv_max = {g.uv1.x, g.uv0.y};
      pen += g.advance * scale;
      if (c != ' ' && clip(q, lo, hi)) out.push_back(q);
    }
  }
}

}  // namespace wh
