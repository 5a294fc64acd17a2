#pragma once
// Collects the overlays' triangles of a frame and draws them in order, one
// draw per run of the same texture. Internal.
#include <string>
#include <vector>

#include "platform/render/draw2d.hpp"
#include "platform/render/gl_program.hpp"

namespace wh {

class TextureStore;
struct RenderStats;

class OverlayPass : public Draw2D {
 public:
  OverlayPass() = default;
  ~OverlayPass() override;
  OverlayPass(const OverlayPass&) = delete;
  OverlayPass& operator=(const OverlayPass&) = delete;

  bool start(std::string* error);
  void release();
  void begin(Vec2 size);
  void flush(const TextureStore& textures, RenderStats& stats);

  Vec2 size() const override { return size_; }
  void triangles(const Vertex2D* vertices, size_t count, TextureId texture) override;

 private:
  struct Run {
    TextureId texture;
    size_t first;
    size_t count;
  };
  GlProgram program_;
  uint32_t vao_ = 0, buffer_ = 0;
  Vec2 size_{0};
  std::vector<Vertex2D> vertices_;
  std::vector<Run> runs_;
};

}  // namespace wh
