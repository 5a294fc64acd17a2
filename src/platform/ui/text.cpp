/*
 * Checks a label's settings and hands its text, box and style to the painter as a TextLayoutInput.
 */
#include "platform/ui/text.hpp"

#include "platform/ui/ui_painter.hpp"

namespace wh {

WH_REGISTER_COMPONENT(Text)

std::string Text::check() const {
  if (!text_anchor_from_name(alignment))
    return "unknown alignment '" + alignment + "' (UpperLeft, MiddleCenter, LowerRight, ...)";
  if (fontSize < 1) return "fontSize must be at least 1";
  // The negated test also refuses NaN, which lineSpacing <= 0 would let through.
  if (!(lineSpacing > 0)) return "lineSpacing must be above 0";
  return {};
}

void Text::draw(UiPainter& painter, const UiBox& box) {
  TextLayoutInput in;
  in.text = text;
  in.size = float(fontSize);
  in.rect_min = box.min;
  in.rect_max = box.max;
  in.anchor = text_anchor_from_name(alignment).value_or(TextAnchor::UpperLeft);
  in.wrap = wrap;
  in.line_spacing = lineSpacing;
  Color c = color;
  // Group opacity multiplies the label's own: 0.8 in a box at 0.5 draws at 0.4.
  c.a *= box.alpha;
  painter.text(box, in, bold, c);
}

}  // namespace wh
