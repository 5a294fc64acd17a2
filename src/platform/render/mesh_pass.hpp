#pragma once
// Draws the frame's primitives for one view: one instanced draw per shape
// for the opaque ones (front to back), then the see-through ones back to
// front. Also draws depth only, for the shadow map. Internal.
#include <array>
#include <string>
#include <vector>

#include "platform/render/draw_item.hpp"
#include "platform/render/gl_program.hpp"
#include "platform/render/primitive_mesh.hpp"

namespace wh {

struct RenderStats;

class MeshPass {
 public:
  MeshPass() = default;
  ~MeshPass();
  MeshPass(const MeshPass&) = delete;
  MeshPass& operator=(const MeshPass&) = delete;

  bool start(std::string* error);
  void release();
  // Sorts what `view` sees; then the opaque part, and later (after the
  // ground decals) the see-through part.
  void prepare(const std::vector<DrawItem>& items, const ViewSetup& view);
  void draw_opaque(const ViewSetup& view, const ViewLighting& lighting, RenderStats& stats);
  void draw_transparent(const ViewSetup& view, const ViewLighting& lighting, RenderStats& stats);
  // Depth of the shadow casters seen by `light_vp`.
  void draw_depth(const std::vector<DrawItem>& items, const Mat4& light_vp, RenderStats& stats);

 private:
  struct Instance {
    Mat4 model;
    Color color;
  };
  struct GpuMesh {
    uint32_t vao = 0, vertices = 0, indices = 0, instances = 0;
    int index_count = 0;
  };
  struct Sorted {
    float depth;
    const DrawItem* item;
    uint8_t detail;
  };
  static size_t bucket_of(const DrawItem& it, int detail) {
    return (size_t(it.shape) * MESH_DETAIL_COUNT + size_t(detail)) * 2 + (it.mirrored ? 1 : 0);
  }
  const GpuMesh& mesh_of_bucket(size_t b) const { return meshes_[b / 2]; }
  const GpuMesh& mesh_of(const DrawItem& it, int detail) const {
    return meshes_[size_t(it.shape) * MESH_DETAIL_COUNT + size_t(detail)];
  }

  void upload_and_draw(const GpuMesh& mesh, const std::vector<Instance>& batch, RenderStats& stats);
  void set_lighting(const ViewSetup& view, const ViewLighting& lighting);

  // The lit program by its shadow lookup: none, one tap, four taps.
  static constexpr int SHADOW_VARIANTS[3] = {0, 1, 4};
  static size_t lit_variant(int shadow_taps) {
    return shadow_taps <= 0 ? 0 : shadow_taps == 1 ? 1 : 2;
  }
  bool build_lit(size_t variant, std::string* error);
  std::array<GlProgram, 3> lit_;
  GlProgram depth_;
  static constexpr size_t BUCKETS = PRIMITIVE_SHAPE_COUNT * 2 * MESH_DETAIL_COUNT;
  // By shape, then level of detail.
  std::array<GpuMesh, PRIMITIVE_SHAPE_COUNT * MESH_DETAIL_COUNT> meshes_{};
  // Scratch, kept between frames: buckets by shape, level of detail, then mirrored.
  std::array<std::vector<Sorted>, BUCKETS> buckets_;
  std::vector<Sorted> transparent_;
  std::vector<Instance> batch_;
};

}  // namespace wh
