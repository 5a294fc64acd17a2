/*
 * Loads the scene numbered by loadLevel when its operation runs, then logs the press.
 */
#include "flow/load_level_button.hpp"

#include "platform/core/log.hpp"
#include "platform/core/world.hpp"

namespace wh {

WH_REGISTER_COMPONENT(loadLevelbutton)

void loadLevelbutton::LoadLevel() {
  world().load_scene(loadLevel);
  Log::info("Button was pressed");
}

}  // namespace wh
