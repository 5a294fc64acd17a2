/*
 * Forwards the static volume and pause calls to the audio service of the current world, so every
 * listener reads and writes the same values.
 */
#include "platform/audio/audio_listener.hpp"

#include "platform/audio/audio.hpp"
#include "platform/core/world.hpp"

namespace wh {

WH_REGISTER_COMPONENT(AudioListener)

float AudioListener::volume() {
  return wh::world().system<Audio>().volume();
}
void AudioListener::set_volume(float v) {
  wh::world().system<Audio>().set_volume(v);
}
bool AudioListener::pause() {
  return wh::world().system<Audio>().paused();
}
void AudioListener::set_pause(bool paused) {
  wh::world().system<Audio>().set_paused(paused);
}

}  // namespace wh
