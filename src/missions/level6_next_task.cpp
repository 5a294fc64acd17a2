/*
 * Hides Task1 and then shows Task2, skipping a reference that is unset.
 */
#include "missions/level6_next_task.hpp"

#include "missions/mission_steps.hpp"

namespace wh {

void Level6NextTask::start() {
  mission::set_active(Task1, false);
  mission::set_active(Task2, true);
}

WH_REGISTER_COMPONENT(Level6NextTask)

}  // namespace wh
