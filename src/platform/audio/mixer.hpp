#pragma once
// The software mixer. The game's thread starts and stops voices and sets
// their parameters; the audio device's thread (or the silent device on the
// game's thread) pulls mixed samples. Every call takes one lock, held only for
// the call, so neither side waits long.
#include <cstdint>
#include <mutex>
#include <vector>

#include "platform/audio/audio_clip.hpp"

namespace wh {

class Mixer {
 public:
  static constexpr size_t MAX_VOICES = 64;

  struct Params {
    float volume = 1;
    float pitch = 1;
    bool loop = false;
  };

  // The source's main voice: replaces the one it had, from the clip's start.
  void play(uint64_t source, const AudioClip* clip, Params p);
  // An extra voice that never loops and overlaps whatever the source plays.
  void play_one_shot(uint64_t source, const AudioClip* clip, float volume_scale, Params p);
  void stop(uint64_t source);
  void set_params(uint64_t source, Params p);
  bool is_playing(uint64_t source) const;  // its main voice
  size_t voice_count() const;

  void set_listener(float volume, bool paused);

  // Adds nothing while paused (voices hold their place); otherwise writes
  // `frames` mono samples, clamped to -1..1.
  void mix(float* out, size_t frames);

 private:
  struct Voice {
    uint64_t source;
    const AudioClip* clip;
    double position;  // in clip samples
    float scale;      // one-shot volume scale
    Params params;
    bool main;
  };
  void add(Voice v);
  static bool render(Voice& v, float* out, size_t frames, int out_rate);

  mutable std::mutex lock_;
  std::vector<Voice> voices_;
  float listener_volume_ = 1;
  bool paused_ = false;
};

}  // namespace wh
