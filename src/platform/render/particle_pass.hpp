#pragma once
// Draws every emitter's particles: round ones as camera-facing billboards,
// far ones first; streaks as thin wedges moved by the GPU from their seeds, which
// are sent once, when a particle is born. Internal.
#include <cstdint>
#include <string>
#include <unordered_map>
#include <vector>

#include "platform/render/draw_item.hpp"
#include "platform/render/gl_program.hpp"

namespace wh {

class ParticleEmitter;
struct RenderStats;

class ParticlePass {
 public:
  ParticlePass() = default;
  ~ParticlePass();
  ParticlePass(const ParticlePass&) = delete;
  ParticlePass& operator=(const ParticlePass&) = delete;

  bool start(std::string* error);
  void release();
  void draw(const std::vector<ParticleEmitter*>& emitters, const ViewSetup& view,
            RenderStats& stats);

 private:
  struct Billboard {
    Vec4 pos_size;
    Color color;
  };
  struct Sorted {
    float depth;
    Billboard b;
  };
  struct StreakVertex {
    Vec4 origin;    // xyz, birth against `Streaks::base`
    Vec4 velocity;  // xyz, lifetime
    Color color;
  };
  // One emitter's seeds on the GPU, three vertices a slot.
  struct Streaks {
    uint32_t vao = 0, vbo = 0;
    size_t capacity = 0;  // slots
    double base = 0;      // the emitter's clock at which births count from 0
    bool used = false;
  };
  void draw_billboards(const std::vector<ParticleEmitter*>& emitters, const ViewSetup& view,
                       RenderStats& stats);
  void draw_streaks(const std::vector<ParticleEmitter*>& emitters, const ViewSetup& view,
                    RenderStats& stats);
  void update(ParticleEmitter& e, Streaks& s);
  void upload(const ParticleEmitter& e, const Streaks& s, uint32_t first, uint32_t count);
  void release_streaks();

  GlProgram program_, streak_program_;
  uint32_t vao_ = 0, corners_ = 0, instances_ = 0;
  std::vector<Sorted> sorted_;
  std::vector<Billboard> batch_;
  std::unordered_map<uint64_t, Streaks> streaks_;
  std::vector<uint32_t> seeded_;
  std::vector<StreakVertex> staging_;
};

}  // namespace wh
