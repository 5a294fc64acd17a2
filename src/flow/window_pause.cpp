/*
 * Turns SDL window events into a paused level and paused sound. install hooks handle_event into
 * the renderer, and `muted_` carries the state from focus_lost to focus_gained.
 */
#include "flow/window_pause.hpp"

#include <SDL.h>

#include <memory>

#include "flow/game_manager.hpp"
#include "platform/audio/audio_listener.hpp"
#include "platform/core/object.hpp"
#include "platform/render/renderer.hpp"

namespace wh {

void WindowPause::handle_event(const void* sdl_event) {
  const SDL_Event& e = *static_cast<const SDL_Event*>(sdl_event);
  if (e.type != SDL_WINDOWEVENT) return;
  switch (e.window.event) {
    case SDL_WINDOWEVENT_FOCUS_LOST:
    case SDL_WINDOWEVENT_MINIMIZED:
      focus_lost();
      break;
    case SDL_WINDOWEVENT_FOCUS_GAINED:
    case SDL_WINDOWEVENT_RESTORED:
      focus_gained();
      break;
    default:
      break;
  }
}

void WindowPause::focus_lost() {
  GameManager* gm = GameManager::Instance;
  if (!gm || !gm->active_and_enabled() || gm->isCompleted || gm->isOver) return;
  const Object* panel = gm->pnPause.get();
  // The pause button's action is skipped when its panel is already showing.
  if (!panel || !panel->active_self()) gm->btn_pause();
  // `muted_` is set only if the sound was running, so a pause made elsewhere is not lifted when
  // the window returns.
  if (!AudioListener::pause()) {
    AudioListener::set_pause(true);
    muted_ = true;
  }
}

void WindowPause::focus_gained() {
  if (!muted_) return;
  muted_ = false;
  AudioListener::set_pause(false);
}

void WindowPause::install(World& world) {
  // The listener holds a shared pointer, which keeps this object alive as long as the listener
  // itself.
  auto pause = std::make_shared<WindowPause>();
  world.system<Renderer>().add_event_listener([pause](const void* e) { pause->handle_event(e); });
}

}  // namespace wh
