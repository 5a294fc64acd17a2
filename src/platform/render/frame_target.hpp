#pragma once
// A framebuffer to draw into: a colour texture (or a multisampled colour
// buffer) with an optional depth and stencil buffer. Internal.
#include <cstdint>

namespace wh {

class FrameTarget {
 public:
  FrameTarget() = default;
  ~FrameTarget();
  FrameTarget(const FrameTarget&) = delete;
  FrameTarget& operator=(const FrameTarget&) = delete;

  // Remakes the buffers when the size or the kind changed; false if the
  // driver refuses the combination.
  bool ensure(int width, int height, int samples, bool depth);
  void release();
  void bind() const;
  bool ok() const { return fbo_ != 0; }
  uint32_t fbo() const { return fbo_; }
  uint32_t texture() const { return texture_; }  // 0 when multisampled
  int width() const { return width_; }
  int height() const { return height_; }
  int samples() const { return samples_; }

 private:
  uint32_t fbo_ = 0;
  uint32_t texture_ = 0;
  uint32_t colour_rb_ = 0;
  uint32_t depth_rb_ = 0;
  int width_ = 0;
  int height_ = 0;
  int samples_ = 0;
  bool depth_ = false;
};

}  // namespace wh
