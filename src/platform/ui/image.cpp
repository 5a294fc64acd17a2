#include "platform/ui/image.hpp"

#include <algorithm>
#include <filesystem>

#include "platform/core/world.hpp"
#include "platform/ui/button.hpp"
#include "platform/ui/ui_painter.hpp"
#include "platform/ui/ui_resources.hpp"

namespace wh {

WH_REGISTER_COMPONENT(Image)

namespace {
// Pictures are stored top row first; rect +y is up.
constexpr Vec2 UV_MIN{0, 1}, UV_MAX{1, 0};
}  // namespace

std::string Image::check() const {
  if (imageType != "Simple" && imageType != "Filled")
    return "unknown imageType '" + imageType + "' (Simple or Filled)";
  if (fillMethod != "Radial360" && fillMethod != "Horizontal" && fillMethod != "Vertical")
    return "unknown fillMethod '" + fillMethod + "' (Radial360, Horizontal or Vertical)";
  const int origins = fillMethod == "Radial360" ? 4 : 2;
  if (fillOrigin < 0 || fillOrigin >= origins)
    return "fillOrigin must be from 0 to " + std::to_string(origins - 1) + " for " + fillMethod;
  if (picture.empty()) return {};
  if (!valid_picture_name(picture))
    return "picture '" + picture + "': use letters, digits, '_', '-' and '/' only";
  const auto file = world().config().content_dir / "pictures" / (picture + ".png");
  if (!std::filesystem::is_regular_file(file))
    return "no picture '" + picture + "' (" + file.string() + ")";
  return {};
}

void Image::draw(UiPainter& painter, const UiBox& box) {
  Color c = color;
  if (const Button* b = get_component<Button>()) c *= b->tint(box.interactable);
  c.a *= box.alpha;
  const TextureId tex = picture.empty() ? 0 : painter.resources().picture(picture);
  if (imageType == "Filled")
    draw_filled(painter, box, c, tex);
  else
    painter.quad(box, box.min, box.max, UV_MIN, UV_MAX, c, tex);
}

void Image::draw_filled(UiPainter& painter, const UiBox& box, Color c, uint32_t tex) {
  const float amount = std::clamp(fillAmount, 0.0f, 1.0f);
  if (amount <= 0) return;
  if (fillMethod == "Radial360") {
    static constexpr float START[4] = {-90, 0, 90, 180};  // bottom, right, top, left
    const float sweep = 360.0f * amount * (fillClockwise ? -1.0f : 1.0f);
    painter.pie(box, box.min, box.max, UV_MIN, UV_MAX, START[fillOrigin & 3], sweep, c, tex);
    return;
  }
  const int axis = fillMethod == "Horizontal" ? 0 : 1;
  Vec2 lo = box.min, hi = box.max;
  Vec2 uv_lo = UV_MIN, uv_hi = UV_MAX;
  const float cut = box.min[axis] + (box.max[axis] - box.min[axis]) * amount;
  const float cut_from_far = box.max[axis] - (box.max[axis] - box.min[axis]) * amount;
  if (fillOrigin == 0) {
    hi[axis] = cut;
    uv_hi[axis] = UV_MIN[axis] + (UV_MAX[axis] - UV_MIN[axis]) * amount;
  } else {
    lo[axis] = cut_from_far;
    uv_lo[axis] = UV_MAX[axis] - (UV_MAX[axis] - UV_MIN[axis]) * amount;
  }
  painter.quad(box, lo, hi, uv_lo, uv_hi, c, tex);
}

}  // namespace wh
