#pragma once
// Leaving the window pauses a running level: when the window loses the focus
// or is minimised, the level pauses exactly as its pause button does, and the
// sound pauses until the window is back. The player resumes the level with
// the pause panel as always. Menus, and a level already won or lost, are left
// as they are.
#include "platform/core/world.hpp"

namespace wh {

class WindowPause {
 public:
  // One window event (SDL_Event*); other events are ignored.
  void handle_event(const void* sdl_event);
  void focus_lost();
  void focus_gained();

  // Hears the renderer's window events from now on, for the renderer's life.
  static void install(World& world);

 private:
  bool muted_ = false;  // the sound was paused here and is resumed here
};

}  // namespace wh
