#pragma once
// Synthesis of the game's clips from oscillators, noise and envelopes.
// Deterministic: the same samples on every run. Looping clips hold a whole
// number of cycles of every partial so that their end meets their start.
#include "platform/audio/audio_clip.hpp"

namespace wh::synth {

AudioClip click();
AudioClip letter();
AudioClip thunder();
AudioClip engine();
AudioClip turbo();
AudioClip music();
AudioClip music_menu();
AudioClip dart();
AudioClip reload();
AudioClip horn();

}  // namespace wh::synth
