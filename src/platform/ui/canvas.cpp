/*
 * Checks a canvas's settings, registers it with the `Ui` system while enabled, and computes its
 * scale.
 */
#include "platform/ui/canvas.hpp"

#include <algorithm>
#include <cmath>

#include "platform/core/world.hpp"
#include "platform/ui/ui.hpp"

namespace wh {

WH_REGISTER_COMPONENT(Canvas)

std::string Canvas::check() const {
  // Written as a negated test so that NaN is refused too.
  if (!(referenceResolution.x > 0 && referenceResolution.y > 0))
    return "referenceResolution must be above 0 in both directions";
  if (screenMatchMode != "MatchWidthOrHeight" && screenMatchMode != "Expand")
    return "unknown screenMatchMode '" + screenMatchMode + "' (MatchWidthOrHeight or Expand)";
  if (matchWidthOrHeight < 0 || matchWidthOrHeight > 1)
    return "matchWidthOrHeight must be from 0 to 1";
  return {};
}

void Canvas::on_enable() {
  world().system<Ui>().add(this);
}

void Canvas::on_disable() {
  // Uses `find_system` because the `Ui` may be absent, in which case there is nothing to leave.
  if (Ui* ui = world().find_system<Ui>()) ui->remove(this);
}

float Canvas::scale_factor(Vec2 screen) const {
  // An empty window would give a scale of 0 or the log of 0.
  if (screen.x <= 0 || screen.y <= 0) return 1;
  if (screenMatchMode == "Expand")
    return std::min(screen.x / referenceResolution.x, screen.y / referenceResolution.y);
  // Blends the two ratios as powers of two. A 2560x720 window on a 1280x720 reference has logs 1
  // and 0, so a match of 0.5 gives 2^0.5, about 1.41; "Expand" gives 1.
  const float w = std::log2(screen.x / referenceResolution.x);
  const float h = std::log2(screen.y / referenceResolution.y);
  return std::exp2(w + (h - w) * matchWidthOrHeight);
}

}  // namespace wh
