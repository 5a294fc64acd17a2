/*
 * Loads the main menu from a sequence after a zero-second wait, not inside start itself.
 */
#include "flow/splash_scene.hpp"

#include "platform/core/world.hpp"

namespace wh {

WH_REGISTER_COMPONENT(SplashScene)

void SplashScene::start() {
  start_sequence(lateMenuGo());
}

Sequence SplashScene::lateMenuGo() {
  co_await wait(0.0f);
  world().load_scene("MainMenu");
}

}  // namespace wh
