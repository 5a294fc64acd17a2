#pragma once
// A sound source on a scene object. `clip` names one of the game's clips
// (ClipLibrary); an empty name plays nothing.
//
// Play() starts the clip from its beginning, cutting what the source was
// playing; PlayOneShot() plays a clip once on top of anything else, so quick
// repeats overlap. volume, pitch and loop can change while playing and are
// heard from the next frame. Disabling the source stops it; playOnAwake plays
// the clip each time the source is enabled.
#include <cstdint>
#include <string>
#include <string_view>

#include "platform/audio/mixer.hpp"
#include "platform/core/component.hpp"

namespace wh {

class Audio;

class AudioSource : public Component {
  WH_COMPONENT(AudioSource)
 public:
  std::string clip;
  float volume = 1;  // 0..1
  float pitch = 1;   // playback speed, 0..10
  bool loop = false;
  bool playOnAwake = true;

  void describe(Fields& f) override {
    f("clip", clip)("volume", volume)("pitch", pitch)("loop", loop)("playOnAwake", playOnAwake);
  }
  std::string check() const override;
  static void register_operations(Operations<AudioSource>& ops) {
    ops.add("Play", &AudioSource::Play).add("Stop", &AudioSource::Stop);
  }
  void on_enable() override;
  void on_disable() override;
  void on_destroy() override;

  void Play();
  void PlayOneShot(std::string_view clip_name, float volumeScale = 1);
  void Stop();
  bool isPlaying() const;

  // The mixer's key for this source's voices.
  uint64_t voice_key() const;
  Mixer::Params params() const;  // volume and pitch clamped to their ranges

 private:
  Audio& audio() const;
  bool registered_ = false;
};

}  // namespace wh
