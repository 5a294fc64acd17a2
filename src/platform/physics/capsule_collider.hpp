#pragma once
// A capsule collider: `height` end to end (caps included) along `direction` (0 x, 1 y, 2 z),
// `radius` around that axis, centred on `center`.
#include "platform/physics/collider.hpp"

namespace wh {

class CapsuleCollider : public Collider {
  WH_COMPONENT(CapsuleCollider)
 public:
  Vec3 center{0.0f};
  float radius = 0.5f;
  float height = 2.0f;
  int direction = 1;

  void describe(Fields& f) override;
  std::string check() const override;
  void shape(detail::ShapeSpec& out) const override;
};

}  // namespace wh
