#pragma once
// Draws every emitter's particles as camera-facing billboards, far ones
// first. Internal.
#include <string>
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
  GlProgram program_;
  uint32_t vao_ = 0, corners_ = 0, instances_ = 0;
  std::vector<Sorted> sorted_;
  std::vector<Billboard> batch_;
};

}  // namespace wh
