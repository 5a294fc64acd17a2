/*
 * Connects SDL's audio callback to the mixer. open() builds the State, whose heap address SDL
 * keeps as user data, and starts playback; fill() then runs on SDL's thread until the destructor
 * closes the device. The mixer is only pointed to, so it must outlive the device.
 */
#include "platform/audio/audio_device.hpp"

#include <SDL.h>

#include <algorithm>
#include <vector>

#include "platform/audio/audio_clip.hpp"
#include "platform/audio/mixer.hpp"

namespace wh {

struct AudioDevice::State {
  Mixer* mixer = nullptr;
  SDL_AudioDeviceID id = 0;
  int channels = 2;
  std::vector<float> scratch;  // mono mix, sized once before the device starts
};

void AudioDevice::fill(void* user, uint8_t* stream, int len) {
  auto& st = *static_cast<AudioDevice::State*>(user);
  float* out = reinterpret_cast<float*>(stream);
  // An 8192-byte stereo buffer holds 8192 / 4 / 2 = 1024 frames.
  size_t frames = size_t(len) / sizeof(float) / size_t(st.channels);
  while (frames > 0) {
    // Mixing in pieces no larger than scratch serves a request of any size without allocating on
    // the audio thread.
    const size_t chunk = std::min(frames, st.scratch.size());
    st.mixer->mix(st.scratch.data(), chunk);
    for (size_t i = 0; i < chunk; ++i)
      for (int c = 0; c < st.channels; ++c) *out++ = st.scratch[i];
    frames -= chunk;
  }
}

std::unique_ptr<AudioDevice> AudioDevice::open(Mixer& mixer, std::string* error) {
  if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
    if (error) *error = SDL_GetError();
    return nullptr;
  }
  auto st = std::make_unique<State>();
  st->mixer = &mixer;
  st->scratch.resize(4096);
  SDL_AudioSpec want{}, have{};
  want.freq = AudioClip::RATE;
  want.format = AUDIO_F32SYS;
  want.channels = 2;
  want.samples = 1024;
  want.callback = &fill;
  want.userdata = st.get();
  // No changes allowed: SDL converts to whatever the hardware wants.
  st->id = SDL_OpenAudioDevice(nullptr, 0, &want, &have, 0);
  if (st->id == 0) {
    if (error) *error = SDL_GetError();
    // Balances the successful init above, since no destructor will run for a device that was not
    // made.
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
    return nullptr;
  }
  st->channels = have.channels;
  const char* driver = SDL_GetCurrentAudioDriver();
  // SDL opens devices paused, so channels is set before the first callback reads it.
  SDL_PauseAudioDevice(st->id, 0);
  return std::unique_ptr<AudioDevice>(new AudioDevice(std::move(st), driver ? driver : "?"));
}

AudioDevice::AudioDevice(std::unique_ptr<State> state, std::string driver)
    : state_(std::move(state)), driver_(std::move(driver)) {}

AudioDevice::~AudioDevice() {
  // Has to come before state_ is freed, because the callback reads it.
  SDL_CloseAudioDevice(state_->id);  // waits for the callback to finish
  SDL_QuitSubSystem(SDL_INIT_AUDIO);
}

}  // namespace wh
