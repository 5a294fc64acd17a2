#pragma once
// A static triangle mesh: `vertices` in the object's axes and `triangles`, three vertex
// indices per triangle. Meant for scenery (ground, ramps, walls); it may follow a moving
// node or a kinematic body, but cannot be part of a dynamic body.
#include <vector>

#include "platform/physics/collider.hpp"

namespace wh {

class MeshCollider : public Collider {
  WH_COMPONENT(MeshCollider)
 public:
  std::vector<Vec3> vertices;
  std::vector<int> triangles;

  void describe(Fields& f) override;
  std::string check() const override;
  void shape(detail::ShapeSpec& out) const override;
};

}  // namespace wh
