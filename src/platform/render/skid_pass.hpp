#pragma once
// Draws the skid-mark strips: each renderer's bands are copied to the GPU
// when a mark was added since the last frame. Internal.
#include <string>
#include <unordered_map>
#include <vector>

#include "platform/render/draw_item.hpp"
#include "platform/render/gl_program.hpp"

namespace wh {

class SkidMarks;
struct RenderStats;

class SkidPass {
 public:
  SkidPass() = default;
  ~SkidPass();
  SkidPass(const SkidPass&) = delete;
  SkidPass& operator=(const SkidPass&) = delete;

  bool start(std::string* error);
  void release();
  void draw(const std::vector<SkidMarks*>& renderers, const ViewSetup& view, RenderStats& stats);

 private:
  struct Vertex {
    Vec3 position;
    float intensity;
  };
  struct Strips {
    uint32_t vao = 0, buffer = 0;
    uint64_t revision = ~0ull;
    int vertex_count = 0;
    bool seen = false;
  };
  void refresh(const SkidMarks& marks, Strips& strips);
  void drop_unseen();

  GlProgram program_;
  std::unordered_map<const SkidMarks*, Strips> strips_;
  std::vector<Vertex> scratch_;
};

}  // namespace wh
