/*
 * Draws a rect in a colour or with a picture. `draw` settles the colour and texture,
 * `picture_area` decides which part of the picture lands where, and the result goes out as one
 * quad or through `draw_filled`, which cuts it down by `fillAmount`. Positions and texture
 * coordinates are always cut together, so a partial fill uncovers the picture without squeezing
 * it.
 */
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
  if (aspectMode != "Stretch" && aspectMode != "Cover")
    return "unknown aspectMode '" + aspectMode + "' (Stretch or Cover)";
  if (imageType != "Simple" && imageType != "Filled")
    return "unknown imageType '" + imageType + "' (Simple or Filled)";
  if (fillMethod != "Radial360" && fillMethod != "Horizontal" && fillMethod != "Vertical")
    return "unknown fillMethod '" + fillMethod + "' (Radial360, Horizontal or Vertical)";
  // A radial fill can start from four sides, a straight one from two ends.
  const int origins = fillMethod == "Radial360" ? 4 : 2;
  if (fillOrigin < 0 || fillOrigin >= origins)
    return "fillOrigin must be from 0 to " + std::to_string(origins - 1) + " for " + fillMethod;
  if (picture.empty()) return {};
  // The name is checked before it becomes part of a path, so only accepted characters reach the
  // file lookup.
  if (!valid_picture_name(picture))
    return "picture '" + picture + "': use letters, digits, '_', '-' and '/' only";
  const auto file = world().config().content_dir / "pictures" / (picture + ".png");
  if (!std::filesystem::is_regular_file(file))
    return "no picture '" + picture + "' (" + file.string() + ")";
  return {};
}

void Image::draw(UiPainter& painter, const UiBox& box) {
  Color c = color;
  // A button on the same object multiplies its state colour in, and the group's opacity follows,
  // so the alphas combine.
  if (const Button* b = get_component<Button>()) c *= b->tint(box.interactable);
  c.a *= box.alpha;
  const TextureId tex = picture.empty() ? 0 : painter.resources().picture(picture);
  // A zero size makes `picture_area` return the whole rect, so the picture's size is looked up
  // only for "Cover".
  const Vec2 size = picture.empty() || aspectMode == "Stretch"
                        ? Vec2{0, 0}
                        : painter.resources().picture_size(picture);
  const PictureArea area = picture_area(box, size);
  if (imageType == "Filled")
    draw_filled(painter, box, area, c, tex);
  else
    painter.quad(box, area.min, area.max, area.uv_min, area.uv_max, c, tex);
}

Image::PictureArea Image::picture_area(const UiBox& box, Vec2 picture_size) const {
  PictureArea a{box.min, box.max, UV_MIN, UV_MAX};
  const Vec2 rect = box.max - box.min;
  // Empty rects and unknown sizes also fall back to stretching, which keeps the divisions below
  // away from zero.
  if (aspectMode == "Stretch" || picture_size.x <= 0 || picture_size.y <= 0 || rect.x <= 0 ||
      rect.y <= 0)
    return a;
  // The picture at the smallest scale that fills the rect; the texture
  // coordinates shrink to the part of it that shows, centred.
  const float k = std::max(rect.x / picture_size.x, rect.y / picture_size.y);
  const Vec2 drawn = picture_size * k;
  const Vec2 shown = rect / drawn;  // 0..1 of the picture in each direction
  const Vec2 uv_centre = (UV_MIN + UV_MAX) * 0.5f, uv_half = (UV_MAX - UV_MIN) * 0.5f;
  a.uv_min = uv_centre - uv_half * shown;
  a.uv_max = uv_centre + uv_half * shown;
  return a;
}

void Image::draw_filled(UiPainter& painter, const UiBox& box, const PictureArea& area, Color c,
                        uint32_t tex) {
  const float amount = std::clamp(fillAmount, 0.0f, 1.0f);
  if (amount <= 0) return;
  if (fillMethod == "Radial360") {
    static constexpr float START[4] = {-90, 0, 90, 180};  // bottom, right, top, left
    // Angles are in degrees and a clockwise sweep is negative: a quarter fill from the bottom goes
    // from -90 to -180, the left side.
    const float sweep = 360.0f * amount * (fillClockwise ? -1.0f : 1.0f);
    // The mask keeps the index inside the table whatever `fillOrigin` holds.
    painter.pie(box, area.min, area.max, area.uv_min, area.uv_max, START[fillOrigin & 3], sweep, c,
                tex);
    return;
  }
  const int axis = fillMethod == "Horizontal" ? 0 : 1;
  Vec2 lo = area.min, hi = area.max;
  Vec2 uv_lo = area.uv_min, uv_hi = area.uv_max;
  // On an axis from 0 to 200 with an amount of 0.25, origin 0 keeps 0 to 50 and the other origin
  // keeps 150 to 200.
  const float cut = area.min[axis] + (area.max[axis] - area.min[axis]) * amount;
  const float cut_from_far = area.max[axis] - (area.max[axis] - area.min[axis]) * amount;
  if (fillOrigin == 0) {
    hi[axis] = cut;
    // The same fraction is taken of the visible texture span, which "Cover" may already have
    // narrowed.
    uv_hi[axis] = area.uv_min[axis] + (area.uv_max[axis] - area.uv_min[axis]) * amount;
  } else {
    lo[axis] = cut_from_far;
    uv_lo[axis] = area.uv_max[axis] - (area.uv_max[axis] - area.uv_min[axis]) * amount;
  }
  painter.quad(box, lo, hi, uv_lo, uv_hi, c, tex);
}

}  // namespace wh
