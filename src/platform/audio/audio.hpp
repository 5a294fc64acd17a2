#pragma once
// The audio service (`world.system<Audio>()`): the mixer, the output device,
// the listener's global volume and pause, and a record of every play.
//
// With a window the mix goes to SDL's default output device; headless, or
// when no device opens, a silent device consumes the mix at the pace of the
// frame clock, so clips still end and sources stop playing on time. Tests
// pull samples themselves with mix().
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/audio/mixer.hpp"
#include "platform/core/system.hpp"

namespace wh {

class AudioDevice;
class AudioSource;
struct AudioClip;

struct PlayRecord {
  std::string source;  // path of the source's object
  std::string clip;
  float volume = 1;  // the source's volume times the one-shot's scale
  float pitch = 1;
  bool one_shot = false;
  uint64_t frame = 0;
};

class Audio : public System {
 public:
  static constexpr size_t MAX_RECORDS = 4096;

  explicit Audio(World& world);
  ~Audio() override;
  void render() override;     // hands the sources' volume, pitch and loop to the mixer
  void end_frame() override;  // the silent device consumes this frame's samples

  // Opens SDL's output device (a windowed run does so at start); false, logged, when none.
  bool open_device();
  void close_device();
  bool has_device() const { return device_ != nullptr; }
  std::string device_driver() const;

  // The listener's global volume (0..1) and pause.
  float volume() const { return volume_; }
  void set_volume(float v);
  bool paused() const { return paused_; }
  void set_paused(bool p);
  // The player's volumes (0..1): master over everything, on top of the
  // listener's volume; music for the source set as the music; effects for
  // every other source.
  void set_group_volumes(float master, float music, float effects);
  float master_volume() const { return master_; }
  void set_music_source(const AudioSource* s);
  // The group volume of a source's sounds.
  float group_volume(const AudioSource& s) const;

  // Mixes the next `frames` mono samples now (tests; the silent device).
  std::vector<float> mix(size_t frames);

  const std::vector<PlayRecord>& plays() const { return plays_; }
  std::vector<PlayRecord> plays_of(const AudioSource& source) const;
  void clear_plays() { plays_.clear(); }
  size_t voice_count() const { return mixer_.voice_count(); }

  // Used by AudioSource.
  const AudioClip* clip(std::string_view name);
  void add_source(AudioSource* s);
  void remove_source(AudioSource* s);
  Mixer& mixer() { return mixer_; }
  void record(const AudioSource& s, std::string_view clip, float volume, bool one_shot);

 private:
  void sync_sources();

  World& world_;
  Mixer mixer_;
  std::unique_ptr<AudioDevice> device_;  // after the mixer: closed before it goes
  std::vector<AudioSource*> sources_;
  std::vector<PlayRecord> plays_;
  std::vector<float> scratch_;
  std::vector<std::string> warned_clips_;
  double pending_frames_ = 0;
  float volume_ = 1;
  bool paused_ = false;
  float master_ = 1;
  float music_ = 1;
  float effects_ = 1;
  uint64_t music_voice_ = 0;  // the music source's voice key; 0: none
};

}  // namespace wh
