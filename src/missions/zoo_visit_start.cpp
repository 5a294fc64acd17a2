/*
 * Shows the teacher's controls, prints the goal line and starts the countdown, skipping the
 * controls or countdown if its lookup gives null.
 */
#include "missions/zoo_visit_start.hpp"

#include "flow/game_manager.hpp"
#include "flow/timer.hpp"
#include "missions/mission_steps.hpp"

namespace wh {

void ZooVisitStart::start() {
  if (GameManager* gm = mission::game_manager()) gm->ShowTeacherControls();
  mission::print_instruction(startMessage, waitTime);
  if (Timer* t = mission::countdown()) t->StartTimer();
}

WH_REGISTER_COMPONENT(ZooVisitStart)

}  // namespace wh
