/*
 * Ends the teacher's walk when the player enters the trigger, then swaps the group for the
 * cutscene. on_trigger_enter does the immediate steps and schedules StartCutscene by name for the
 * swap.
 */
#include "missions/cage_point.hpp"

#include "flow/fader.hpp"
#include "flow/game_manager.hpp"
#include "flow/timer.hpp"
#include "missions/mission_steps.hpp"
#include "platform/physics/box_collider.hpp"

namespace wh {

void CagePoint::register_operations(Operations<CagePoint>& ops) {
  ops.add("StartCutscene", &CagePoint::StartCutscene);
}

void CagePoint::on_trigger_enter(Collider& other) {
  if (!mission::is_player(other)) return;
  if (GameManager* gm = mission::game_manager()) gm->HideTeacherControls();
  if (Fader* f = mission::fader()) f->Fade(1, 1, 1, transition::fadeInOut);
  // The marker is expected to be the first child, so the order of the children matters.
  if (!object().children().empty()) object().children().front()->set_active(false);
  // The marker goes and the trigger cannot fire again; the cage point's own
  // look stays.
  if (auto* box = get_component<BoxCollider>()) box->set_enabled(false);
  if (Timer* t = mission::countdown()) t->StopTime();
  // The two seconds let the fade get under way before the objects are swapped.
  invoke("StartCutscene", 2);
}

void CagePoint::StartCutscene() {
  mission::set_active(Cutscene, true);
  mission::set_active(TeacherPack, false);
}

WH_REGISTER_COMPONENT(CagePoint)

}  // namespace wh
