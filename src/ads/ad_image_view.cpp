/*
 * Holds the picture's pixels and turns them into a texture at the first draw that has a GPU. The
 * texture id counts only together with uploaded_ and the context generation it was made in.
 */
#include "ads/ad_image_view.hpp"

#include "platform/core/world.hpp"
#include "platform/render/renderer.hpp"
#include "platform/ui/ui_painter.hpp"

namespace wh {

WH_REGISTER_COMPONENT(AdImageView)

namespace {
// The pixels come top row first; rect +y is up.
constexpr Vec2 UV_MIN{0, 1}, UV_MAX{1, 0};
}  // namespace

void AdImageView::set_image(AdImage image) {
  // Clears uploaded_ as well, so the next draw uploads the new pixels instead of showing the old
  // texture.
  release_texture();
  image_ = std::move(image);
}

void AdImageView::draw(UiPainter& painter, const UiBox& box) {
  Color c = color;
  c.a *= box.alpha;
  Renderer* renderer = world().find_system<Renderer>();
  if (renderer && has_image() && renderer->has_gpu()) {
    // The texture went with its old context, so it is forgotten without being destroyed and made
    // again from the kept pixels.
    if (uploaded_ && generation_ != renderer->context_generation()) uploaded_ = false;
    if (!uploaded_) {
      texture_ = renderer->create_texture(image_.width, image_.height, TextureFormat::Rgba8,
                                          image_.rgba.data());
      generation_ = renderer->context_generation();
      uploaded_ = true;
    }
  }
  painter.quad(box, box.min, box.max, UV_MIN, UV_MAX, c, uploaded_ ? texture_ : 0);
}

void AdImageView::on_destroy() {
  release_texture();
}

void AdImageView::release_texture() {
  if (!uploaded_) return;
  uploaded_ = false;
  Renderer* renderer = world().find_system<Renderer>();
  // An id from an earlier context must not be destroyed in the present one, where it may stand for
  // another texture.
  if (renderer && generation_ == renderer->context_generation() && texture_ != 0)
    renderer->destroy_texture(texture_);
  texture_ = 0;
}

}  // namespace wh
