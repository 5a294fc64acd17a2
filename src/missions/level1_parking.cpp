/*
 * Turns the arrival of the player's car into one timed coroutine. on_trigger_enter stops the drive
 * and the countdown, records the car and calls NextScene, which starts arrival. That sequence
 * switches cameras and objects, plays the dialogue through officerspeak and principalspeak, and
 * completes the level about 34 seconds later at normal speed. Skip acts through skip_, which is
 * set up at the start of the sequence and closed at its end.
 */
#include "missions/level1_parking.hpp"

#include "flow/game_manager.hpp"
#include "flow/timer.hpp"
#include "missions/mission_steps.hpp"
#include "missions/talk.hpp"
#include "platform/anim/animator.hpp"
#include "platform/core/log.hpp"
#include "platform/physics/collider.hpp"
#include "platform/ui/text.hpp"

namespace wh {

void Level1Parking::describe(Fields& f) {
  f("Car", Car)("CarCam", CarCam)("ParkingCam", ParkingCam)("ZooCam", ZooCam)(
      "ParkingCar", ParkingCar)("PrincipalAnim", PrincipalAnim)("OfficerAnim", OfficerAnim)(
      "PrincipalCanv", PrincipalCanv)("OfficerCanv", OfficerCanv)("PrincipalText", PrincipalText)(
      "OfficerText", OfficerText)("SkipButton", SkipButton);
}

void Level1Parking::register_operations(Operations<Level1Parking>& ops) {
  ops.add("NextScene", &Level1Parking::NextScene)
      .add("principalspeak", &Level1Parking::principalspeak)
      .add("officerspeak", &Level1Parking::officerspeak)
      .add("Skip", &Level1Parking::Skip);
}

void Level1Parking::on_trigger_enter(Collider& other) {
  if (!mission::is_player(other)) return;
  Log::info("Player Enter");
  if (GameManager* gm = mission::game_manager()) gm->HideCarControls();
  if (Timer* t = mission::countdown()) t->StopTime();
  mission::fade_in(1, 2);
  // Car is replaced before NextScene because arrival hides whatever it names a second later; if no
  // vehicle comes back, the one set in the content stays.
  if (Object* vehicle = mission::take_vehicle(other, *this)) Car = vehicle;
  NextScene();
}

void Level1Parking::NextScene() {
  start_sequence(arrival());
}

void Level1Parking::Skip() {
  skip_.skip(*this);
}

Sequence Level1Parking::arrival() {
  // Pairs with the end call before LevelComplete; an early exit added between them would have to
  // make that call too.
  skip_.begin(*this, SkipButton);
  co_await wait(1);
  mission::set_active(Car, false);
  mission::set_active(CarCam, false);
  mission::set_active(ParkingCam, true);
  co_await wait(2);
  mission::set_active(ParkingCar, true);
  co_await wait(10);
  // The fade is called 2 seconds before the cameras change, at about 13 and 15 seconds into the
  // sequence.
  mission::fade_in(1, 1);
  co_await wait(2);
  mission::set_active(ParkingCam, false);
  mission::set_active(ZooCam, true);
  co_await wait(1);
  officerspeak("You have built a nice zoo Mr.George!");
  co_await wait(4);
  principalspeak("Thanks, Catherirne.");
  co_await wait(3);
  officerspeak("I am sending my team to forest to capture different animals for zoo.");
  co_await wait(6);
  principalspeak("That's great ! Thanks.");
  co_await wait(3);
  mission::radial_fill_in(1, 1);
  co_await wait(2);
  skip_.end(*this, SkipButton);
  if (GameManager* gm = mission::game_manager()) gm->LevelComplete();
}

void Level1Parking::principalspeak(std::string message) {
  // The speaker's panel, text and animator go first and the listener's second; officerspeak passes
  // the same two groups swapped.
  speak({PrincipalCanv, PrincipalText, PrincipalAnim}, {OfficerCanv, OfficerText, OfficerAnim},
        message);
}

void Level1Parking::officerspeak(std::string message) {
  speak({OfficerCanv, OfficerText, OfficerAnim}, {PrincipalCanv, PrincipalText, PrincipalAnim},
        message);
}

WH_REGISTER_COMPONENT(Level1Parking)

}  // namespace wh
