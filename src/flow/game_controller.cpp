/*
 * Applies the frame rate once, on awake; the slow motion toggle keeps no flag but reads its state
 * from the clock.
 */
#include "flow/game_controller.hpp"

#include "platform/core/world.hpp"
#include "platform/input/input.hpp"

namespace wh {

WH_REGISTER_COMPONENT(GameController)

void GameController::awake() {
  world().app().target_frame_rate = targetFrameRate;
}

void GameController::update() {
  if (world().system<Input>().get_button_down("Slow Motion")) ToggleSlowMotion();
}

void GameController::ToggleSlowMotion() {
  Clock& clock = world().clock();
  // Any scale other than 1 goes back to 1.
  clock.set_time_scale(clock.time_scale() == 1.0f ? slowMotion : 1.0f);
}

}  // namespace wh
