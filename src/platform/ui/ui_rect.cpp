/*
 * Registers the rect component and reports anchors that are in reverse order on either axis.
 */
#include "platform/ui/ui_rect.hpp"

namespace wh {

WH_REGISTER_COMPONENT(UiRect)

std::string UiRect::check() const {
  if (anchorMin.x > anchorMax.x || anchorMin.y > anchorMax.y)
    return "anchorMin must not lie beyond anchorMax";
  return {};
}

}  // namespace wh
