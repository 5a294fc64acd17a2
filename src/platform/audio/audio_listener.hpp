#pragma once
// The listener. Its global volume and pause belong to the whole program, not
// to one listener object: they live in the audio service and last across
// scene loads (a new run starts at volume 1, unpaused).
#include "platform/core/component.hpp"

namespace wh {

class AudioListener : public Component {
  WH_COMPONENT(AudioListener)
 public:
  // The current world's global audio volume (0..1; 0 is silence) and pause.
  static float volume();
  static void set_volume(float v);
  static bool pause();
  static void set_pause(bool paused);
};

}  // namespace wh
