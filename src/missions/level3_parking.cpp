#include "missions/level3_parking.hpp"

#include "flow/game_manager.hpp"
#include "flow/timer.hpp"
#include "missions/mission_steps.hpp"
#include "platform/anim/animator.hpp"
#include "platform/paths/waypoint_mover.hpp"
#include "platform/physics/collider.hpp"
#include "platform/tween/tweener.hpp"

namespace wh {

void Level3Parking::describe(Fields& f) {
  f("CurVehicle", CurVehicle)("VehicleCam", VehicleCam)("AnimVehicle", AnimVehicle)(
      "AnimCam", AnimCam)("HitPerson", HitPerson)("Animal", Animal)("newPos", newPos)(
      "newRot", newRot)("LevelCOmpleteOnParking", LevelCOmpleteOnParking);
}

void Level3Parking::on_trigger_enter(Collider& other) {
  if (disarmed_ || !mission::is_player(other)) return;
  disarmed_ = true;
  mission::park(*this, other, CurVehicle);
  // Only one branch may run, since each leads to LevelComplete by itself.
  if (LevelCOmpleteOnParking)
    invoke("MakeLevelCOmplete", COMPLETE_DELAY);
  else
    NextTask();
  if (GameManager* gm = mission::game_manager()) gm->StartFadeIn(2);
  if (Timer* t = mission::countdown()) t->StopTime();
}

void Level3Parking::NextTask() {
  start_sequence(scene());
}

void Level3Parking::MakeLevelCOmplete() {
  if (GameManager* gm = mission::game_manager()) gm->LevelComplete();
}

Sequence Level3Parking::scene() {
  co_await wait(1);
  mission::set_active(CurVehicle, false);
  mission::set_active(VehicleCam, false);
  mission::set_active(AnimVehicle, true);
  mission::set_active(AnimCam, true);
  co_await wait(1);
  if (Animator* a = HitPerson.get()) a->set_bool("hit", true);
  co_await wait(3);
  if (Animator* a = HitPerson.get()) a->set_bool("hit", false);
  animal_runs();
  if (Object* cam = AnimCam.get()) {
    // Position and rotation share one duration so that the camera arrives and stops turning
    // together; both targets are local to its parent.
    tween::move_local(*cam, newPos, CAMERA_GLIDE_SECONDS);
    tween::rotate_local(*cam, newRot, CAMERA_GLIDE_SECONDS);
  }
  co_await wait(5);
  mission::fade_in(1, 1);
  co_await wait(1);
  MakeLevelCOmplete();
}

void Level3Parking::animal_runs() {
  Animator* a = Animal.get();
  if (!a) return;
  a->set_bool("Run", true);
  // The run animation and the movement are separate: the mover on the animator's own object is
  // enabled here, and without one the animal only plays the animation.
  if (auto* mover = a->object().get_component<WaypointMover>()) mover->set_enabled(true);
}

WH_REGISTER_COMPONENT(Level3Parking)

}  // namespace wh
