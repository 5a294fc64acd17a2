#pragma once
// Particles drawn as round soft billboards (exhaust smoke, dust, splashes) or,
// with `streak` above 0, as thin lines along their velocity (rain). New
// particles leave the node along its forward (+z) within a cone of
// `spreadAngle` degrees and then move in the world on their own: smoke stays
// behind a car that drives on. They fade out over the last third of their
// life. Emission follows game time, so a paused game holds its smoke.
#include <cstdint>
#include <deque>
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
  uint32_t slot = 0;  // its place among the emitter's seeds
};

// How a particle started: with gravity, where it is at any later time follows
// from this alone, so streaks are moved by the GPU from their seeds.
struct ParticleSeed {
  Vec3 position;
  float lifetime = 0;  // 0: the slot is free
  Vec3 velocity;
  double born = 0;  // on the emitter's clock
  Color color;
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
  // Seconds of travel a particle's streak shows behind it, drawn as a thin
  // line along its velocity; 0 draws round billboards.
  float streak = 0;

  void describe(Fields& f) override {
    f("startSpeed", startSpeed)("startColor", startColor)("rateOverTime", rateOverTime)(
        "startLifetime", startLifetime)("startSize", startSize)("maxParticles", maxParticles)(
        "spreadAngle", spreadAngle)("gravityModifier", gravityModifier)("emitting", emitting)(
        "streak", streak);
  }
  std::string check() const override;
  void on_enable() override;
  void on_disable() override;

  void play() { emitting = true; }
  void stop() { emitting = false; }
  void clear();
  // Emits `count` particles now, whatever the rate.
  void emit(int count);
  // Ages, moves and emits by `dt` seconds of game time (the renderer calls it).
  void simulate(float dt);
  const std::vector<Particle>& particles() const { return particles_; }
  size_t particle_count() const { return particles_.size(); }
  // The colour a particle shows now (its fade applied).
  static Color shown_color(const Particle& p);

  // For the renderer: one seed per slot (free slots have lifetime 0), the
  // emitter's clock (game seconds it has run), and the slots seeded since the
  // last call; true instead when every slot may have changed.
  const std::vector<ParticleSeed>& seeds() const { return seeds_; }
  double clock() const { return clock_; }
  Vec3 gravity() const;
  bool take_seeded(std::vector<uint32_t>& slots);

 private:
  float random01();
  void spawn();

  std::vector<Particle> particles_;
  std::vector<ParticleSeed> seeds_;
  std::deque<uint32_t> free_slots_;  // oldest freed first: new seeds come in runs
  std::vector<uint32_t> seeded_;
  bool all_seeded_ = true;
  double clock_ = 0;
  float pending_ = 0;  // fractional particles owed by the rate
  uint32_t rng_ = 0x9e3779b9u;
};

}  // namespace wh
