#pragma once
// A text label in the DejaVu font. Lines wrap at the rect's width (unless
// `wrap` is off) and lines that do not fit its height are left out; nothing
// is drawn outside the rect.
//
//   {"type": "Text", "text": "00:00", "fontSize": 32, "alignment": "MiddleCenter"}
#include <string>

#include "platform/ui/text_layout.hpp"
#include "platform/ui/ui_element.hpp"

namespace wh {

class Text : public UiElement {
  WH_COMPONENT(Text)
 public:
  std::string text;
  int fontSize = 14;  // canvas units per em
  Color color{0.1f, 0.1f, 0.1f, 1};
  std::string alignment = "UpperLeft";  // UpperLeft .. LowerRight, as TextAnchor
  bool wrap = true;
  bool bold = false;
  float lineSpacing = 1;
  bool raycastTarget = false;  // labels let the pointer through to their button

  void describe(Fields& f) override {
    f("text", text)("fontSize", fontSize)("color", color)("alignment", alignment)("wrap", wrap)(
        "bold", bold)("lineSpacing", lineSpacing)("raycastTarget", raycastTarget);
  }
  std::string check() const override;
  void draw(UiPainter& painter, const UiBox& box) override;
  bool raycast_target() const override { return raycastTarget; }
};

}  // namespace wh
