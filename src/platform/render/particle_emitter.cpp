/*
 * Moves particles on the CPU and keeps, beside the live list, a table of seeds that records how
 * each one started. simulate() advances the clock, moves and retires particles, then emits new
 * ones through spawn(), which writes both. take_seeded() tells a reader of the table which slots
 * to refresh.
 */
#include "platform/render/particle_emitter.hpp"

#include <algorithm>
#include <cmath>

#include "platform/core/world.hpp"
#include "platform/render/render_scene.hpp"
#include "platform/render/renderer.hpp"

namespace wh {

WH_REGISTER_COMPONENT(ParticleEmitter)

namespace {
constexpr float FADE_PART = 1.0f / 3.0f;  // of the lifetime, at its end
constexpr float GRAVITY = 9.81f;
constexpr int MAX_PARTICLES_LIMIT = 100000;
}  // namespace

std::string ParticleEmitter::check() const {
  if (rateOverTime < 0) return "rateOverTime must not be negative";
  // Also rejects NaN. shown_color() divides by the lifetime, so zero must not pass.
  if (!(startLifetime > 0)) return "startLifetime must be above 0";
  if (startSize < 0) return "startSize must not be negative";
  if (maxParticles < 0 || maxParticles > MAX_PARTICLES_LIMIT)
    return "maxParticles must be from 0 to " + std::to_string(MAX_PARTICLES_LIMIT);
  if (spreadAngle < 0 || spreadAngle > 180) return "spreadAngle must be from 0 to 180 degrees";
  if (streak < 0) return "streak must not be negative";
  return {};
}

void ParticleEmitter::on_enable() {
  world().system<Renderer>().scene().add(this);
}

void ParticleEmitter::on_disable() {
  if (Renderer* r = world().find_system<Renderer>()) r->scene().remove(this);
  clear();
  pending_ = 0;
}

// The slots are numbered afresh from 0 after this, so the whole table is marked as changed. The
// clock runs on.
void ParticleEmitter::clear() {
  particles_.clear();
  seeds_.clear();
  free_slots_.clear();
  seeded_.clear();
  all_seeded_ = true;
}

bool ParticleEmitter::take_seeded(std::vector<uint32_t>& slots) {
  const bool all = all_seeded_;
  // The swap hands over the list without copying; whatever `slots` held is discarded. When the
  // result is true the list may be incomplete.
  slots.swap(seeded_);
  seeded_.clear();
  all_seeded_ = false;
  return all;
}

float ParticleEmitter::random01() {
  // xorshift32: the look of smoke must not draw from the game's own random source.
  rng_ ^= rng_ << 13;
  rng_ ^= rng_ >> 17;
  rng_ ^= rng_ << 5;
  // The upper 24 bits fit a float exactly, so the result stays below 1: at most 16777215 /
  // 16777216.
  return float(rng_ >> 8) / float(1u << 24);
}

void ParticleEmitter::spawn() {
  if (int(particles_.size()) >= maxParticles) return;
  // The square root spreads directions evenly over the cone instead of crowding them at its axis:
  // at 25 degrees, a draw of 0.25 gives 12.5.
  const float spread = spreadAngle * math::DEG2RAD * std::sqrt(random01());
  const float around = 2.0f * math::PI * random01();
  const Vec3 local{std::sin(spread) * std::cos(around), std::sin(spread) * std::sin(around),
                   std::cos(spread)};
  const Vec3 dir = node().rotation() * local;
  uint32_t slot;
  if (!free_slots_.empty()) {
    slot = free_slots_.front();
    free_slots_.pop_front();
  } else {
    slot = uint32_t(seeds_.size());
    seeds_.emplace_back();
  }
  const Particle p{
      node().position(), dir * startSpeed, startColor, startSize, 0.0f, startLifetime, slot};
  seeds_[slot] = {p.position, p.lifetime, p.velocity, clock_, p.color};
  // The list of new seeds stays within the slots: past that, all of them count.
  if (!all_seeded_) {
    if (seeded_.size() < seeds_.size())
      seeded_.push_back(slot);
    else
      all_seeded_ = true;
  }
  particles_.push_back(p);
}

void ParticleEmitter::emit(int count) {
  for (int i = 0; i < count; ++i) spawn();
}

void ParticleEmitter::simulate(float dt) {
  if (dt <= 0) return;
  clock_ += dt;
  const Vec3 g = gravity();
  for (Particle& p : particles_) {
    p.age += dt;
    p.velocity += g * dt;
    p.position += p.velocity * dt;
  }
  // Survivors shift within the vector, but their slot numbers stay valid because the seeds do not
  // move. A freed slot goes to the back of the queue.
  std::erase_if(particles_, [this](const Particle& p) {
    if (p.age < p.lifetime) return false;
    seeds_[p.slot].lifetime = 0;
    free_slots_.push_back(p.slot);
    return true;
  });
  if (!emitting) return;
  // The fraction is carried over: at rate 10 and steps of 0.016 s, the seventh step reaches 1.12,
  // emits one and keeps 0.12.
  pending_ += rateOverTime * dt;
  const int due = int(pending_);
  pending_ -= float(due);
  emit(due);
}

Vec3 ParticleEmitter::gravity() const {
  return {0, -GRAVITY * gravityModifier, 0};
}

Color ParticleEmitter::shown_color(const Particle& p) {
  // With a lifetime of 2 and an age of 1.5, a quarter is left, which gives 0.75 of the starting
  // alpha.
  const float left = 1.0f - p.age / p.lifetime;
  Color c = p.color;
  c.a *= std::clamp(left / FADE_PART, 0.0f, 1.0f);
  return c;
}

}  // namespace wh
