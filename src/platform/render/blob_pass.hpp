#pragma once
// The cheap shadows of the low quality levels: a soft dark ellipse on the
// ground under each shape's lowest point, drawn so that overlapping blobs
// darken a pixel once. Internal.
#include <string>
#include <vector>

#include "platform/render/draw_item.hpp"
#include "platform/render/gl_program.hpp"

namespace wh {

struct RenderStats;

class BlobPass {
 public:
  BlobPass() = default;
  ~BlobPass();
  BlobPass(const BlobPass&) = delete;
  BlobPass& operator=(const BlobPass&) = delete;

  bool start(std::string* error);
  void release();
  void draw(const std::vector<DrawItem>& items, const ViewSetup& view, RenderStats& stats);

  // Whether a shape gets a blob: not flat (roads, floors) and not huge (the ground).
  static bool casts_blob(const DrawItem& item);

 private:
  struct Blob {
    Vec4 centre_dark;
    Vec2 half;
  };
  GlProgram program_;
  uint32_t vao_ = 0, corners_ = 0, instances_ = 0;
  std::vector<Blob> blobs_;
};

}  // namespace wh
