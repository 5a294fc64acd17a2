#pragma once
// Triangle meshes of the primitive shapes (positions and normals), made once
// on the CPU and uploaded by the renderer. Triangles wind clockwise seen from
// outside, which is front-facing in the world's left-handed frame.
#include <cstdint>
#include <vector>

#include "platform/core/math.hpp"
#include "platform/render/primitive_shape.hpp"

namespace wh {

struct MeshVertex {
  Vec3 position;
  Vec3 normal;
};

struct PrimitiveMesh {
  std::vector<MeshVertex> vertices;
  std::vector<uint16_t> indices;
};

// Round shapes come in two levels of detail: the coarse one for shapes that
// cover few pixels (far away, or on the minimap).
enum class MeshDetail : uint8_t { Fine, Coarse };
inline constexpr int MESH_DETAIL_COUNT = 2;

PrimitiveMesh make_primitive_mesh(PrimitiveShape shape, MeshDetail detail = MeshDetail::Fine);

}  // namespace wh
