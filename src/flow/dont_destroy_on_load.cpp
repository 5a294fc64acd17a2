/*
 * Static state shared by all instances lets one object per world run survive; a changed serial
 * forgets the earlier run's object.
 */
#include "flow/dont_destroy_on_load.hpp"

#include "platform/core/world.hpp"

namespace wh {

WH_REGISTER_COMPONENT(DontDestroyOnLoad)

void DontDestroyOnLoad::awake() {
  if (created_run_ != world().serial()) {
    created_run_ = world().serial();
    created = false;
  }
  if (created) {
    world().destroy(&object());
    return;
  }
  world().dont_destroy_on_load(&object());
  created = true;
}

}  // namespace wh
