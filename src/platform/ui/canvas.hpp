#pragma once
// The root of a screen UI. Its children are laid out in a rect the size of
// the window, measured in canvas units. With `screenMatchMode`
// "MatchWidthOrHeight" the reference resolution is scaled to the window by
// `matchWidthOrHeight` (0 keeps the width, 1 the height, 0.5 between the two
// in log scale); with "Expand" it is scaled so that it fits the window whole,
// so the canvas is at least the reference size in both directions and
// whatever is laid out inside the reference stays on screen at any window
// shape. Canvases draw in `sortingOrder`, lowest first, after the 3D view. A
// canvas inside another is an ordinary rect.
#include <string>

#include "platform/core/component.hpp"

namespace wh {

class Canvas : public Component {
  WH_COMPONENT(Canvas)
 public:
  Vec2 referenceResolution{1280, 720};
  std::string screenMatchMode = "MatchWidthOrHeight";  // or "Expand"
  float matchWidthOrHeight = 0.5f;
  int sortingOrder = 0;

  void describe(Fields& f) override {
    f("referenceResolution", referenceResolution)("screenMatchMode", screenMatchMode)(
        "matchWidthOrHeight", matchWidthOrHeight)("sortingOrder", sortingOrder);
  }
  std::string check() const override;
  void on_enable() override;
  void on_disable() override;

  // Window pixels per canvas unit on a screen of this many pixels.
  float scale_factor(Vec2 screen) const;

 private:
  friend class Ui;
  uint64_t serial_ = 0;
};

}  // namespace wh
