#pragma once
// A hinge: the bodies turn about `axis` (local to the joint's object) through the anchor.
#include "platform/physics/joint.hpp"

namespace wh {

struct JointLimits {
  float min = 0;  // degrees
  float max = 0;
  void describe(Fields& f) { f("min", min)("max", max); }
};

class HingeJoint : public Joint {
  WH_COMPONENT(HingeJoint)
 public:
  Vec3 axis{1.0f, 0.0f, 0.0f};
  bool useLimits = false;
  JointLimits limits;

  void describe(Fields& f) override;
  std::string check() const override;
  Kind kind() const override { return Kind::HINGE; }
};

}  // namespace wh
