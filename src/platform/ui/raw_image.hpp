#pragma once
// Shows what a camera drew into a render texture (the minimap).
#include "platform/render/render_texture.hpp"
#include "platform/ui/ui_element.hpp"

namespace wh {

class RawImage : public UiElement {
  WH_COMPONENT(RawImage)
 public:
  Ref<RenderTexture> texture;
  Color color{1, 1, 1, 1};
  Vec4 uvRect{0, 0, 1, 1};  // x, y, width, height of the texture shown
  bool raycastTarget = true;

  void describe(Fields& f) override {
    f("texture", texture)("color", color)("uvRect", uvRect)("raycastTarget", raycastTarget);
  }
  void draw(UiPainter& painter, const UiBox& box) override;
  bool raycast_target() const override { return raycastTarget; }
};

}  // namespace wh
