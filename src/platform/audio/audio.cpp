/*
 * Joins the registered sources to the mixer: each render copies their parameters to their voices,
 * and the samples are then pulled by the device or, without one, by end_frame(). Play requests
 * look their clip up through clip() and leave an entry through record(). The source list holds
 * bare pointers, so a source must remove itself before it is destroyed.
 */
#include "platform/audio/audio.hpp"

#include <algorithm>
#include <cmath>

#include "platform/audio/audio_device.hpp"
#include "platform/audio/audio_source.hpp"
#include "platform/audio/clip_library.hpp"
#include "platform/core/log.hpp"
#include "platform/core/world.hpp"

namespace wh {

Audio::Audio(World& world) : world_(world) {
  // Each clip is synthesised when first played (a few milliseconds for the longest).
  if (!world.config().headless) open_device();
}

Audio::~Audio() {
  close_device();
}

bool Audio::open_device() {
  if (device_) return true;
  std::string error;
  device_ = AudioDevice::open(mixer_, &error);
  if (!device_) {
    Log::warning("audio: no output device ({}); sounds are silent", error);
    return false;
  }
  Log::info("audio: playing through SDL's \"{}\" driver", device_->driver());
  return true;
}

void Audio::close_device() {
  device_.reset();
}

std::string Audio::device_driver() const {
  return device_ ? device_->driver() : "silent";
}

void Audio::set_volume(float v) {
  // NaN and infinity become silence; clamp alone would let NaN through to the mixer.
  volume_ = std::isfinite(v) ? std::clamp(v, 0.0f, 1.0f) : 0.0f;
  mixer_.set_listener(volume_, paused_);
}

void Audio::set_paused(bool p) {
  paused_ = p;
  mixer_.set_listener(volume_, paused_);
}

void Audio::render() {
  sync_sources();
}

// Steps by unscaled time, so a changed time scale does not alter the pace, and drops the mixed
// samples. A frame of 1/144 s is 306.25 samples: 306 are mixed and 0.25 carries over, so the
// rounding does not build up.
void Audio::end_frame() {
  if (device_) return;
  pending_frames_ += double(world_.clock().unscaled_delta_time()) * AudioClip::RATE;
  const size_t frames = size_t(pending_frames_);
  pending_frames_ -= double(frames);
  if (scratch_.size() < frames) scratch_.resize(frames);
  if (frames > 0) mixer_.mix(scratch_.data(), frames);
}

std::vector<float> Audio::mix(size_t frames) {
  // Brings in parameter changes made since the last render.
  sync_sources();
  std::vector<float> out(frames);
  mixer_.mix(out.data(), frames);
  return out;
}

std::vector<PlayRecord> Audio::plays_of(const AudioSource& source) const {
  std::vector<PlayRecord> out;
  const std::string path = source.object().path();
  // Compares with the path noted at play time, so plays made under a different path are left out.
  std::copy_if(plays_.begin(), plays_.end(), std::back_inserter(out),
               [&](const PlayRecord& r) { return r.source == path; });
  return out;
}

const AudioClip* Audio::clip(std::string_view name) {
  if (name.empty()) return nullptr;
  if (const AudioClip* c = ClipLibrary::instance().find(name)) return c;
  // Warns once per name, or a missing clip asked for again and again would flood the log.
  if (std::find(warned_clips_.begin(), warned_clips_.end(), name) == warned_clips_.end()) {
    warned_clips_.emplace_back(name);
    Log::warning("audio: no clip named \"{}\"; nothing is played", name);
  }
  return nullptr;
}

void Audio::add_source(AudioSource* s) {
  if (std::find(sources_.begin(), sources_.end(), s) == sources_.end()) sources_.push_back(s);
}

void Audio::remove_source(AudioSource* s) {
  std::erase(sources_, s);
}

void Audio::record(const AudioSource& s, std::string_view clip, float volume, bool one_shot) {
  // At 4096 records the oldest 1024 go together, so the costly shift of the rest happens once per
  // 1024 plays.
  if (plays_.size() >= MAX_RECORDS) plays_.erase(plays_.begin(), plays_.begin() + MAX_RECORDS / 4);
  plays_.push_back({s.object().path(), std::string(clip), volume, s.pitch, one_shot,
                    world_.clock().frame_count()});
}

void Audio::sync_sources() {
  for (AudioSource* s : sources_) mixer_.set_params(s->voice_key(), s->params());
}

}  // namespace wh
