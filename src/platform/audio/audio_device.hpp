#pragma once
// An SDL audio output device that pulls its samples from a mixer on SDL's
// audio thread. SDL stays out of this header.
#include <cstdint>
#include <memory>
#include <string>

namespace wh {

class Mixer;

class AudioDevice {
 public:
  // Opens the default output device; null (with the reason in `error`) when there is none.
  static std::unique_ptr<AudioDevice> open(Mixer& mixer, std::string* error);
  ~AudioDevice();
  AudioDevice(const AudioDevice&) = delete;
  AudioDevice& operator=(const AudioDevice&) = delete;

  const std::string& driver() const { return driver_; }

 private:
  struct State;
  static void fill(void* user, uint8_t* stream, int len);  // on SDL's audio thread
  explicit AudioDevice(std::unique_ptr<State> state, std::string driver);
  std::unique_ptr<State> state_;
  std::string driver_;
};

}  // namespace wh
