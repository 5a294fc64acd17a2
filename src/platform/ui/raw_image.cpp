#include "platform/ui/raw_image.hpp"

#include "platform/ui/ui_painter.hpp"
#include "platform/ui/ui_resources.hpp"

namespace wh {

WH_REGISTER_COMPONENT(RawImage)

void RawImage::draw(UiPainter& painter, const UiBox& box) {
  Color c = color;
  c.a *= box.alpha;
  const RenderTexture* rt = texture.get();
  const TextureId tex = rt ? painter.resources().render_texture(*rt) : 0;
  // Render textures have their first row at the bottom, like the rect.
  painter.quad(box, box.min, box.max, {uvRect.x, uvRect.y},
               {uvRect.x + uvRect.z, uvRect.y + uvRect.w}, c, tex);
}

}  // namespace wh
