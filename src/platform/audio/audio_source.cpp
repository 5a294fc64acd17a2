/*
 * Turns the component's fields into mixer calls, with all its voices under one key made from its
 * id. Enabling registers the source with the audio service, which then reads params() at each
 * sync; disabling stops its voices and unregisters it. registered_ tracks that span, and outside
 * it Stop() does nothing and isPlaying() is false.
 */
#include "platform/audio/audio_source.hpp"

#include <algorithm>
#include <cmath>

#include "platform/audio/audio.hpp"
#include "platform/audio/clip_library.hpp"
#include "platform/core/log.hpp"
#include "platform/core/world.hpp"

namespace wh {

WH_REGISTER_COMPONENT(AudioSource)

namespace {
float clamped(float v, float hi) {
  return std::isfinite(v) ? std::clamp(v, 0.0f, hi) : 0.0f;
}
}  // namespace

std::string AudioSource::check() const {
  if (!clip.empty() && !ClipLibrary::has(clip)) return "clip: no audio clip named \"" + clip + "\"";
  return {};
}

Audio& AudioSource::audio() const {
  return world().system<Audio>();
}

uint64_t AudioSource::voice_key() const {
  // Index in the high half, generation in the low: index 5 with generation 2 gives 0x500000002.
  return (uint64_t(id().index) << 32) | uint64_t(id().generation);
}

Mixer::Params AudioSource::params() const {
  return {clamped(volume, 1.0f) * audio().group_volume(*this), clamped(pitch, 10.0f), loop};
}

void AudioSource::on_enable() {
  audio().add_source(this);
  registered_ = true;
  if (playOnAwake && !clip.empty()) Play();
}

void AudioSource::on_disable() {
  if (!registered_) return;
  // Has to come before registered_ is cleared, as Stop() does nothing without it.
  Stop();
  audio().remove_source(this);
  registered_ = false;
}

void AudioSource::on_destroy() {
  // Returns at once if the source was already disabled, so the teardown runs once.
  on_disable();
}

void AudioSource::Play() {
  if (!active_and_enabled()) {
    Log::warning("audio: \"{}\" cannot play while its source is disabled", object().path());
    return;
  }
  Audio& a = audio();
  const AudioClip* c = a.clip(clip);
  a.mixer().play(voice_key(), c, params());
  if (c) a.record(*this, clip, params().volume, false);
}

void AudioSource::PlayOneShot(std::string_view clip_name, float volumeScale) {
  if (!active_and_enabled()) return;
  Audio& a = audio();
  const AudioClip* c = a.clip(clip_name);
  if (!c) return;
  // The scale has no upper limit: a source at 0.5 with group volume 1 and scale 2 is recorded at
  // 1.0.
  const float scale = std::isfinite(volumeScale) ? std::max(volumeScale, 0.0f) : 0.0f;
  a.mixer().play_one_shot(voice_key(), c, scale, params());
  a.record(*this, clip_name, params().volume * scale, true);
}

void AudioSource::Stop() {
  if (registered_) audio().mixer().stop(voice_key());
}

bool AudioSource::isPlaying() const {
  return registered_ && audio().mixer().is_playing(voice_key());
}

}  // namespace wh
