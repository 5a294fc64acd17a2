#pragma once
// Particles drawn as round soft billboards (exhaust smoke, dust, rain
// splashes). New particles leave the node along its forward (+z) within a cone
// of `spreadAngle` degrees and then move in the world on their own: smoke
// stays behind a car that drives on. They fade out over the last third of
// their life. Emission follows game time, so a paused game holds its smoke.
#include <cstdint>
#include <vector>

#include "platform/core/component.hpp"

namespace wh {

struct Particle {
  Vec3 position;
  Vec3 velocity;
  Color color;
  float size;
  float age;
  float lifetime;
};

class ParticleEmitter : public Component {
  WH_COMPONENT(ParticleEmitter)
 public:
  float startSpeed = 5;  // metres per second
  Color startColor{1, 1, 1, 1};
  float rateOverTime = 10;  // particles per second
  float startLifetime = 2;  // seconds
  float startSize = 0.5f;   // metres across
  int maxParticles = 500;
  float spreadAngle = 25;     // degrees off the forward axis
  float gravityModifier = 0;  // 1 falls like a stone, negative rises
  bool emitting = true;

  void describe(Fields& f) override {
    f("startSpeed", startSpeed)("startColor", startColor)("rateOverTime", rateOverTime)(
        "startLifetime", startLifetime)("startSize", startSize)("maxParticles", maxParticles)(
        "spreadAngle", spreadAngle)("gravityModifier", gravityModifier)("emitting", emitting);
  }
  std::string check() const override;
  void on_enable() override;
  void on_disable() override;

  void play() { emitting = true; }
  void stop() { emitting = false; }
  void clear() { particles_.clear(); }
  // Emits `count` particles now, whatever the rate.
  void emit(int count);
  // Ages, moves and emits by `dt` seconds of game time (the renderer calls it).
  void simulate(float dt);
  const std::vector<Particle>& particles() const { return particles_; }
  size_t particle_count() const { return particles_.size(); }
  // The colour a particle shows now (its fade applied).
  static Color shown_color(const Particle& p);

 private:
  float random01();
  void spawn();

  std::vector<Particle> particles_;
  float pending_ = 0;  // fractional particles owed by the rate
  uint32_t rng_ = 0x9e3779b9u;
};

}  // namespace wh
