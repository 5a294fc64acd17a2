#pragma once
// A coloured rect, optionally showing a picture from content/pictures (PNG).
// With `imageType` "Filled" only `fillAmount` (0..1) of it shows: "Radial360"
// sweeps around the centre from `fillOrigin` (0 bottom, 1 right, 2 top,
// 3 left), "Horizontal" grows from the left (origin 0) or the right (1),
// "Vertical" from the bottom (0) or the top (1). Tweens drive `color` (alpha)
// and `fillAmount`. `aspectMode` says how a picture meets a rect of another
// shape: "Stretch" fills the rect; "Cover" fills it at the picture's own
// aspect and cuts off what overflows, centred, so a backdrop keeps its shape
// at any window shape.
#include <string>

#include "platform/ui/ui_element.hpp"

namespace wh {

class Image : public UiElement {
  WH_COMPONENT(Image)
 public:
  std::string picture;  // "" for a plain colour
  Color color{1, 1, 1, 1};
  std::string imageType = "Simple";      // or "Filled" ("type" names the component)
  std::string fillMethod = "Radial360";  // or "Horizontal", "Vertical"
  int fillOrigin = 0;
  bool fillClockwise = true;
  float fillAmount = 1;
  bool raycastTarget = true;
  std::string aspectMode = "Stretch";  // or "Cover"

  void describe(Fields& f) override {
    f("picture", picture)("color", color)("imageType", imageType)("fillMethod", fillMethod)(
        "fillOrigin", fillOrigin)("fillClockwise", fillClockwise)("fillAmount", fillAmount)(
        "raycastTarget", raycastTarget)("aspectMode", aspectMode);
  }
  std::string check() const override;
  void draw(UiPainter& painter, const UiBox& box) override;
  bool raycast_target() const override { return raycastTarget; }

  // Where a picture of `picture_size` pixels is drawn in `box` (rect units)
  // and which part of it shows there (texture coordinates, top row first).
  struct PictureArea {
    Vec2 min, max;
    Vec2 uv_min, uv_max;
  };
  PictureArea picture_area(const UiBox& box, Vec2 picture_size) const;

 private:
  void draw_filled(UiPainter& painter, const UiBox& box, const PictureArea& area, Color c,
                   uint32_t texture);
};

}  // namespace wh
