/*
 * Starts the drive and the countdown at once, then uses invoke to reach AssignMap by its
 * registered name after MAP_DELAY; without a game manager, AssignMap leaves the minimap as it is.
 */
#include "missions/level2_start_mechanism.hpp"

#include "flow/game_manager.hpp"
#include "flow/timer.hpp"
#include "missions/mission_steps.hpp"
#include "platform/paths/minimap_follow.hpp"

namespace wh {

void Level2StartMechanism::start() {
  if (GameManager* gm = mission::game_manager()) gm->ShowCarControls();
  mission::print_instruction(Instruction, 5);
  if (Timer* t = mission::countdown()) t->StartTimer();
  invoke("AssignMap", MAP_DELAY);
}

void Level2StartMechanism::AssignMap() {
  GameManager* gm = mission::game_manager();
  if (!gm) return;
  if (MinimapFollow* map = mission::minimap(*gm)) map->set_target(Jeep.get());
  gm->StartFadeOut(2);
}

WH_REGISTER_COMPONENT(Level2StartMechanism)

}  // namespace wh
