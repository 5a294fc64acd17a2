/*
 * Sets up the drive in start and leaves the minimap to AssignMap, which invoke calls by its
 * registered name after MAP_DELAY; without a game manager, AssignMap neither sets the target nor
 * starts the fade.
 */
#include "missions/drive_level_start.hpp"

#include "flow/game_manager.hpp"
#include "flow/timer.hpp"
#include "missions/mission_steps.hpp"
#include "platform/paths/minimap_follow.hpp"

namespace wh {

void DriveLevelStart::start() {
  if (GameManager* gm = mission::game_manager()) gm->ShowCarControls();
  mission::print_instruction(Message, MessageTime);
  if (Timer* t = mission::countdown()) t->StartTimer();
  invoke("AssignMap", MAP_DELAY);
}

void DriveLevelStart::AssignMap() {
  GameManager* gm = mission::game_manager();
  if (!gm) return;
  if (MinimapFollow* map = mission::minimap(*gm)) map->set_target(Vehicle.get());
  gm->StartFadeOut(2);
}

WH_REGISTER_COMPONENT(DriveLevelStart)

}  // namespace wh
