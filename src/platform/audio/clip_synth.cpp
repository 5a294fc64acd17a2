#include "platform/audio/clip_synth.hpp"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <vector>

namespace wh::synth {
namespace {

constexpr float TAU = 6.28318530717958647692f;
constexpr float RATE = float(AudioClip::RATE);

// A small deterministic white-noise source (xorshift32).
class Noise {
 public:
  explicit Noise(uint32_t seed) : state_(seed ? seed : 1) {}
  float next() {
    state_ ^= state_ << 13;
    state_ ^= state_ >> 17;
    state_ ^= state_ << 5;
    return float(state_) / float(UINT32_MAX) * 2.0f - 1.0f;
  }

 private:
  uint32_t state_;
};

// sin(TAU * hz * i / RATE + phase) for i = first, first + 1, ...: a unit vector turned
// by one sample's angle at each step, in double precision. The same wave as calling
// sinf on the growing argument, without sinf's slow path for large arguments (and with
// less rounding than a float argument of many thousand radians has).
class Sine {
 public:
  Sine(double hz, size_t first, double phase = 0) {
    const double step = 6.283185307179586 * hz / double(AudioClip::RATE);
    // The start angle reduced to one turn before it is taken in.
    const double turns = hz * double(first) / double(AudioClip::RATE);
    const double start = 6.283185307179586 * (turns - std::floor(turns)) + phase;
    c_ = std::cos(start);
    s_ = std::sin(start);
    dc_ = std::cos(step);
    ds_ = std::sin(step);
  }
  float next() {
    const float v = float(s_);
    const double c = c_ * dc_ - s_ * ds_;
    s_ = s_ * dc_ + c_ * ds_;
    c_ = c;
    if (++n_ % 4096 == 0) {  // keep the vector's length at 1
      const double r = 1.0 / std::sqrt(c_ * c_ + s_ * s_);
      c_ *= r;
      s_ *= r;
    }
    return v;
  }

 private:
  double c_, s_, dc_, ds_;
  uint32_t n_ = 0;
};

// One-pole low-pass filter.
class LowPass {
 public:
  explicit LowPass(float cutoff_hz) : a_(1.0f - std::exp(-TAU * cutoff_hz / RATE)) {}
  float operator()(float x) { return y_ += a_ * (x - y_); }

 private:
  float a_;
  float y_ = 0;
};

AudioClip blank(const char* name, float seconds) {
  AudioClip clip;
  clip.name = name;
  clip.samples.assign(size_t(seconds * RATE), 0.0f);
  return clip;
}

float time_of(size_t i) {
  return float(i) / RATE;
}

void normalise(AudioClip& clip, float peak) {
  float m = 0;
  for (float s : clip.samples) m = std::max(m, std::fabs(s));
  if (m <= 0) return;
  for (float& s : clip.samples) s *= peak / m;
}

float midi_hz(int note) {
  return 440.0f * std::pow(2.0f, float(note - 69) / 12.0f);
}

// A plucked note: fast attack, exponential decay, forced to silence at its end.
float pluck(float t, float dur, float tau) {
  if (t < 0 || t >= dur) return 0;
  const float attack = std::min(1.0f, t / 0.004f);
  return attack * std::exp(-t / tau) * (1.0f - t / dur);
}

// A pad: soft attack and release inside its span.
float pad_env(float t, float dur, float attack, float release) {
  if (t < 0 || t >= dur) return 0;
  return std::min({1.0f, t / attack, (dur - t) / release});
}

struct Chord {
  std::array<int, 3> notes;  // midi
  int bass;
};

struct Arrangement {
  float chord_seconds;
  float beat_seconds;
  float arp_seconds;
  float brightness;  // weight of the pad's upper partials
};

void add_pad(AudioClip& clip, const Chord& c, float start, const Arrangement& a) {
  const size_t from = size_t(start * RATE), to = size_t((start + a.chord_seconds) * RATE);
  // Three notes of three partials each, in the clip's own time (the pad's phase runs on
  // from the clip's start).
  std::vector<Sine> partials;
  for (int n : c.notes) {
    const double f = midi_hz(n);
    for (int k = 1; k <= 3; ++k) partials.emplace_back(f * k, from);
  }
  const float weight[3] = {1.0f, a.brightness / 2, a.brightness / 4};
  for (size_t i = from; i < to && i < clip.samples.size(); ++i) {
    const float t = time_of(i) - start;
    const float env = pad_env(t, a.chord_seconds, 0.12f, 0.3f);
    float v = 0;
    for (size_t p = 0; p < partials.size(); ++p) v += weight[p % 3] * partials[p].next();
    clip.samples[i] += 0.18f * env * v;
  }
}

void add_note(AudioClip& clip, float start, float dur, float hz, float tau, float gain,
              float second_harmonic) {
  const size_t from = size_t(start * RATE), to = size_t((start + dur) * RATE);
  // The note's own time starts at `start`, a little before its first sample.
  const double lead = double(from) / RATE - double(start);
  Sine first(hz, 0, 6.283185307179586 * hz * lead);
  Sine second(2.0 * hz, 0, 6.283185307179586 * 2.0 * hz * lead);
  for (size_t i = from; i < to && i < clip.samples.size(); ++i) {
    const float t = time_of(i) - start;
    clip.samples[i] += gain * pluck(t, dur, tau) * (first.next() + second_harmonic * second.next());
  }
}

void add_bass_and_arpeggio(AudioClip& clip, const Chord& c, float start, const Arrangement& a) {
  for (float b = 0; b + 1e-4f < a.chord_seconds; b += a.beat_seconds)
    add_note(clip, start + b, a.beat_seconds, midi_hz(c.bass), 0.35f, 0.35f, 0.3f);
  int step = 0;
  for (float t = 0; t + 1e-4f < a.chord_seconds; t += a.arp_seconds, ++step) {
    static constexpr int PATTERN[] = {0, 1, 2, 1};
    const int note = c.notes[size_t(PATTERN[step % 4])] + 12;
    add_note(clip, start + t, a.arp_seconds, midi_hz(note), 0.12f, 0.22f, 0.1f);
  }
}

AudioClip progression(const char* name, const std::array<Chord, 4>& chords, const Arrangement& a) {
  AudioClip clip = blank(name, a.chord_seconds * 4);
  for (size_t k = 0; k < chords.size(); ++k) {
    const float start = a.chord_seconds * float(k);
    add_pad(clip, chords[k], start, a);
    add_bass_and_arpeggio(clip, chords[k], start, a);
  }
  normalise(clip, 0.6f);
  return clip;
}

// A short metallic tick made of two resonances and a little noise.
void add_tick(AudioClip& clip, float start, float gain, Noise& noise) {
  const size_t from = size_t(start * RATE), to = from + size_t(0.06f * RATE);
  for (size_t i = from; i < to && i < clip.samples.size(); ++i) {
    const float t = time_of(i - from);
    const float body = std::sin(TAU * 2500 * t) + 0.6f * std::sin(TAU * 4100 * t);
    clip.samples[i] += gain * std::exp(-t / 0.01f) * (body + 0.5f * noise.next());
  }
}

}  // namespace

AudioClip click() {
  AudioClip clip = blank("click", 0.04f);
  Noise noise(11);
  LowPass lp(5000);
  for (size_t i = 0; i < clip.samples.size(); ++i) {
    const float t = time_of(i);
    clip.samples[i] =
        std::exp(-t / 0.006f) * (0.6f * std::sin(TAU * 1800 * t) + 0.4f * lp(noise.next()));
  }
  normalise(clip, 0.8f);
  return clip;
}

AudioClip letter() {
  AudioClip clip = blank("letter", 0.025f);
  Noise noise(12);
  for (size_t i = 0; i < clip.samples.size(); ++i) {
    const float t = time_of(i);
    clip.samples[i] = 0.5f * std::exp(-t / 0.003f) * std::sin(TAU * 3200 * t) +
                      0.3f * std::exp(-t / 0.0015f) * noise.next();
  }
  normalise(clip, 0.5f);
  return clip;
}

AudioClip thunder() {
  AudioClip clip = blank("thunder", 4.5f);
  Noise noise(13);
  LowPass crack_lp(2000), roll_lp1(160), roll_lp2(120);
  for (size_t i = 0; i < clip.samples.size(); ++i) {
    const float t = time_of(i);
    const float n = noise.next();
    const float crack = crack_lp(n) * std::exp(-t / 0.08f);
    // Rolling rumble: low-passed noise swelling and fading in a few waves.
    const float swell = std::min(1.0f, t / 0.15f) * std::exp(-t / 1.4f) *
                        (1.0f + 0.6f * std::sin(TAU * 0.9f * t) + 0.3f * std::sin(TAU * 2.3f * t));
    const float roll = roll_lp2(roll_lp1(n)) * 6.0f * swell;
    const float tail = std::min(1.0f, (4.5f - t) / 0.3f);  // no click at the end
    clip.samples[i] = (0.7f * crack + roll) * tail;
  }
  normalise(clip, 0.9f);
  return clip;
}

AudioClip engine() {
  AudioClip clip = blank("engine", 1.0f);  // 60 Hz and its partials: whole cycles in 1 s
  for (size_t i = 0; i < clip.samples.size(); ++i) {
    const float t = time_of(i);
    float v = 0;
    for (int k = 1; k <= 8; ++k) v += std::sin(TAU * 60.0f * float(k) * t + float(k) * 0.7f) / k;
    const float firing = 1.0f + 0.3f * std::sin(TAU * 30.0f * t);
    clip.samples[i] = v * firing;
  }
  normalise(clip, 0.7f);
  return clip;
}

AudioClip turbo() {
  AudioClip clip = blank("turbo", 1.0f);
  for (size_t i = 0; i < clip.samples.size(); ++i) {
    const float t = time_of(i);
    const float wobble = 0.8f * std::sin(TAU * 5.0f * t);  // 5 Hz vibrato: periodic in 1 s
    clip.samples[i] = 0.5f * std::sin(TAU * 2200.0f * t + wobble) +
                      0.25f * std::sin(TAU * 3300.0f * t + 1.5f * wobble) +
                      0.1f * std::sin(TAU * 4400.0f * t + 2.0f * wobble);
  }
  normalise(clip, 0.6f);
  return clip;
}

AudioClip music() {
  // I - V - vi - IV in C major at 120 beats per minute.
  const std::array<Chord, 4> chords = {
      {{{60, 64, 67}, 36}, {{55, 59, 62}, 43}, {{57, 60, 64}, 45}, {{53, 57, 60}, 41}}};
  return progression("music", chords, {2.0f, 0.5f, 0.25f, 0.5f});
}

AudioClip music_menu() {
  // vi - IV - I - V, slower and softer.
  const std::array<Chord, 4> chords = {
      {{{57, 60, 64}, 45}, {{53, 57, 60}, 41}, {{55, 60, 64}, 36}, {{55, 59, 62}, 43}}};
  return progression("music_menu", chords, {2.4f, 0.8f, 0.4f, 0.25f});
}

AudioClip dart() {
  AudioClip clip = blank("dart", 0.3f);
  Noise noise(14);
  LowPass hi(3000), lo(600);
  for (size_t i = 0; i < clip.samples.size(); ++i) {
    const float t = time_of(i);
    const float n = noise.next();
    const float band = hi(n) - lo(n);  // the hiss of the gas
    const float thump = 0.6f * std::sin(TAU * 90.0f * t) * std::exp(-t / 0.04f);
    clip.samples[i] = band * 3.0f * std::exp(-t / 0.03f) + thump;
  }
  normalise(clip, 0.9f);
  return clip;
}

AudioClip reload() {
  AudioClip clip = blank("reload", 0.6f);
  Noise noise(15);
  LowPass slide_lp(1200);
  add_tick(clip, 0.0f, 0.7f, noise);
  for (size_t i = size_t(0.08f * RATE); i < size_t(0.28f * RATE); ++i) {
    const float u = (time_of(i) - 0.08f) / 0.2f;
    clip.samples[i] += 0.6f * slide_lp(noise.next()) * std::sin(TAU / 2 * u);
  }
  add_tick(clip, 0.32f, 1.0f, noise);
  normalise(clip, 0.8f);
  return clip;
}

AudioClip horn() {
  AudioClip clip = blank("horn", 0.6f);
  for (size_t i = 0; i < clip.samples.size(); ++i) {
    const float t = time_of(i);
    float v = 0;
    for (int k = 1; k <= 7; k += 2)  // odd partials: a reedy, square-like tone
      v += (std::sin(TAU * 415.0f * float(k) * t) + std::sin(TAU * 520.0f * float(k) * t)) / k;
    clip.samples[i] = v * pad_env(t, 0.6f, 0.02f, 0.03f);
  }
  normalise(clip, 0.6f);
  return clip;
}

}  // namespace wh::synth
