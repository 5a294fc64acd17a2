#pragma once
// Puts the 3D view into a frame of its size with its edges smoothed. Internal.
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
  // Draws `scene_texture` (of the given size) over the whole bound target of
  // the same size.
  void draw(uint32_t scene_texture, int width, int height);

 private:
  GlProgram program_;
  uint32_t vao_ = 0;
};

}  // namespace wh
