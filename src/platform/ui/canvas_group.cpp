#include "platform/ui/canvas_group.hpp"

namespace wh {

WH_REGISTER_COMPONENT(CanvasGroup)

}  // namespace wh
