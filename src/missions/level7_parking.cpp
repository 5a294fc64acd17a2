/*
 * Parks the vehicle that enters and completes the level through a sequence begun by NextTask.
 */
#include "missions/level7_parking.hpp"

#include "flow/game_manager.hpp"
#include "missions/mission_steps.hpp"
#include "platform/physics/collider.hpp"

namespace wh {

void Level7Parking::on_trigger_enter(Collider& other) {
  if (disarmed_ || !mission::is_player(other)) return;
  // Set before the other steps, so a second player collider cannot start another completion.
  disarmed_ = true;
  mission::park(*this, other, CurVehicle);
  NextTask();
  if (GameManager* gm = mission::game_manager()) gm->StartFadeIn(2);
}

void Level7Parking::NextTask() {
  start_sequence(complete_later());
}

Sequence Level7Parking::complete_later() {
  co_await wait(1);
  if (GameManager* gm = mission::game_manager()) gm->LevelComplete();
}

WH_REGISTER_COMPONENT(Level7Parking)

}  // namespace wh
