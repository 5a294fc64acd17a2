#pragma once
// A UI picture that an ad hands over while the game runs (the native ad's
// icon and AdChoices logo), as opposed to the pictures of the content folder.
// The pixels are kept here and uploaded to the renderer when first drawn, and
// again after the display changed.
#include "platform/render/draw2d.hpp"
#include "platform/services/admob_kit.hpp"
#include "platform/ui/ui_element.hpp"

namespace wh {

class AdImageView : public UiElement {
  WH_COMPONENT(AdImageView)
 public:
  Color color{1, 1, 1, 1};
  bool raycastTarget = true;

  void describe(Fields& f) override { f("color", color)("raycastTarget", raycastTarget); }
  void draw(UiPainter& painter, const UiBox& box) override;
  bool raycast_target() const override { return raycastTarget; }
  void on_destroy() override;

  void set_image(AdImage image);
  const AdImage& image() const { return image_; }
  bool has_image() const { return image_.width > 0 && image_.height > 0; }

 private:
  void release_texture();
  AdImage image_;
  TextureId texture_ = 0;
  uint32_t generation_ = 0;
  bool uploaded_ = false;
};

}  // namespace wh
