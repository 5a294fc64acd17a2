/*
 * Ends the drive on the player's first entry and starts hand_over, which swaps the vehicle for the
 * shooting object after 1 second and brings in the shooting controls after 3.
 */
#include "missions/level2_parking.hpp"

#include "flow/game_manager.hpp"
#include "missions/mission_steps.hpp"
#include "platform/physics/collider.hpp"

namespace wh {

void Level2Parking::on_trigger_enter(Collider& other) {
  if (disarmed_ || !mission::is_player(other)) return;
  // Set before anything else so that another collider of the same vehicle cannot start a second
  // hand-over.
  disarmed_ = true;
  mission::park(*this, other, CurVehicle);
  NextTask();
  if (GameManager* gm = mission::game_manager()) gm->StartFadeIn(2);
}

void Level2Parking::NextTask() {
  start_sequence(hand_over());
}

Sequence Level2Parking::hand_over() {
  co_await wait(1);
  mission::print_instruction(Message, 7);
  mission::set_active(CurVehicle, false);
  mission::set_active(VehicleCam, false);
  mission::set_active(ShootingObj, true);
  co_await wait(2);
  if (GameManager* gm = mission::game_manager()) gm->ShowShootingControls();
}

WH_REGISTER_COMPONENT(Level2Parking)

}  // namespace wh
