/*
 * Answers a player's entry with a fade, hidden controls and a delayed GameOver.
 */
#include "missions/water_trigger.hpp"

#include "flow/fader.hpp"
#include "flow/game_manager.hpp"
#include "missions/mission_steps.hpp"

namespace wh {

void WaterTrigger::on_trigger_enter(Collider& other) {
  if (!mission::is_player(other)) return;
  if (Fader* f = mission::fader()) f->Fade(FADE_S, FADE_S, FADE_S, transition::fadeInOut);
  if (GameManager* gm = mission::game_manager()) {
    gm->HideCarControls();
    gm->HideTeacherControls();
  }
  // Darkening and holding take 0.5 s each, so the failure lands as the screen begins to clear.
  invoke("MakeGameOver", FAIL_DELAY_S);
}

void WaterTrigger::MakeGameOver() {
  if (GameManager* gm = mission::game_manager()) gm->GameOver();
}

WH_REGISTER_COMPONENT(WaterTrigger)

}  // namespace wh
