#pragma once
// Puts the 3D view into the frame: scaled to the frame's size and, at the
// high quality levels, with its edges smoothed. Internal.
#include <string>

#include "platform/render/gl_program.hpp"

namespace wh {

class PostPass {
 public:
  PostPass() = default;
  ~PostPass();
  PostPass(const PostPass&) = delete;
  PostPass& operator=(const PostPass&) = delete;

  bool start(std::string* error);
  void release();
  // Draws `scene_texture` (of the given size) over the whole bound target.
  void draw(uint32_t scene_texture, int width, int height, bool smooth_edges);

 private:
  GlProgram program_;
  uint32_t vao_ = 0;
};

}  // namespace wh
