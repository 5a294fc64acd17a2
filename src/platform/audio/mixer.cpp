/*
 * Keeps voices in one list in the order they were added; each unpaused mix resamples every voice
 * into the output block by linear interpolation and drops those that have ended. A source has at
 * most one main voice, which play replaces, with one-shots beside it under the shared cap. The
 * list, the listener volume and the pause flag are guarded by lock_. Clips are held by bare
 * pointer, so a clip must outlive its voices.
 */
#include "platform/audio/mixer.hpp"

#include <algorithm>
#include <cmath>

namespace wh {

// Needs lock_ held by the caller. If every voice is a main voice, the new one is dropped.
void Mixer::add(Voice v) {
  if (voices_.size() >= MAX_VOICES) {
    // Out of voices: the oldest one-shot gives way (main voices are the steady sounds).
    auto oldest =
        std::find_if(voices_.begin(), voices_.end(), [](const Voice& x) { return !x.main; });
    if (oldest == voices_.end()) return;
    voices_.erase(oldest);
  }
  voices_.push_back(v);
}

void Mixer::play(uint64_t source, const AudioClip* clip, Params p) {
  std::lock_guard g(lock_);
  std::erase_if(voices_, [&](const Voice& v) { return v.main && v.source == source; });
  if (clip) add({source, clip, 0.0, 1.0f, p, true});
}

void Mixer::play_one_shot(uint64_t source, const AudioClip* clip, float volume_scale, Params p) {
  if (!clip) return;
  std::lock_guard g(lock_);
  p.loop = false;
  add({source, clip, 0.0, volume_scale, p, false});
}

void Mixer::stop(uint64_t source) {
  std::lock_guard g(lock_);
  std::erase_if(voices_, [&](const Voice& v) { return v.source == source; });
}

void Mixer::set_params(uint64_t source, Params p) {
  std::lock_guard g(lock_);
  for (Voice& v : voices_) {
    if (v.source != source) continue;
    v.params.volume = p.volume;
    v.params.pitch = p.pitch;
    // One-shots keep loop false whatever is passed, or they would never end.
    if (v.main) v.params.loop = p.loop;
  }
}

bool Mixer::is_playing(uint64_t source) const {
  std::lock_guard g(lock_);
  return std::any_of(voices_.begin(), voices_.end(),
                     [&](const Voice& v) { return v.main && v.source == source; });
}

size_t Mixer::voice_count() const {
  std::lock_guard g(lock_);
  return voices_.size();
}

void Mixer::set_listener(float volume, bool paused) {
  std::lock_guard g(lock_);
  listener_volume_ = volume;
  paused_ = paused;
}

// Adds the voice into `out`; false once it has played to its end.
bool Mixer::render(Voice& v, float* out, size_t frames, int out_rate) {
  const std::vector<float>& s = v.clip->samples;
  const double n = double(s.size());
  if (s.empty()) return false;
  // A clip at half the output rate with pitch 1 steps by 0.5, so each clip sample spans two
  // frames.
  const double step = double(v.params.pitch) * v.clip->sample_rate / out_rate;
  const float gain = v.params.volume * v.scale;
  for (size_t i = 0; i < frames; ++i) {
    if (v.position >= n) {
      if (!v.params.loop) return false;
      // One step can overshoot by more than a clip length: position 250.5 in 100 samples wraps to
      // 50.5.
      v.position = std::fmod(v.position, n);
    }
    const size_t at = size_t(v.position);
    const float frac = float(v.position - double(at));
    const float a = s[at];
    const float b = at + 1 < s.size() ? s[at + 1] : (v.params.loop ? s[0] : 0.0f);
    out[i] += gain * (a + (b - a) * frac);
    v.position += step;
  }
  // A voice that ends exactly with this block goes now, not at the next mix.
  return v.params.loop || v.position < n;
}

void Mixer::mix(float* out, size_t frames) {
  std::fill(out, out + frames, 0.0f);
  std::lock_guard g(lock_);
  if (paused_) return;
  std::erase_if(voices_, [&](Voice& v) { return !render(v, out, frames, AudioClip::RATE); });
  for (size_t i = 0; i < frames; ++i) out[i] = std::clamp(out[i] * listener_volume_, -1.0f, 1.0f);
}

}  // namespace wh
