#pragma once
// A sphere collider of `radius` around `center`; scaled by the largest axis of the object's scale.
#include "platform/physics/collider.hpp"

namespace wh {

class SphereCollider : public Collider {
  WH_COMPONENT(SphereCollider)
 public:
  Vec3 center{0.0f};
  float radius = 0.5f;

  void describe(Fields& f) override;
  std::string check() const override;
  void shape(detail::ShapeSpec& out) const override;
};

}  // namespace wh
