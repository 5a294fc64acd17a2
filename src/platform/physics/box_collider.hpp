#pragma once
// A box collider: `size` edge lengths around `center`, in the object's axes.
#include "platform/physics/collider.hpp"

namespace wh {

class BoxCollider : public Collider {
  WH_COMPONENT(BoxCollider)
 public:
  Vec3 center{0.0f};
  Vec3 size{1.0f};

  void describe(Fields& f) override;
  std::string check() const override;
  void shape(detail::ShapeSpec& out) const override;
};

}  // namespace wh
