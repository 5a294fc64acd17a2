/*
 * Adds each frame's time to timer, so a timer saved above zero shortens the wait.
 */
#include "flow/destroy_after.hpp"

#include "platform/core/world.hpp"

namespace wh {

WH_REGISTER_COMPONENT(destroyAfter)

void destroyAfter::update() {
  timer += time().delta_time();
  if (destroyTime <= timer) world().destroy(&object());
}

}  // namespace wh
