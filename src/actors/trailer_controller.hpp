#pragma once
// A trailer joined to its tractor by a physics joint: its wheels follow their
// colliders, brake while the tractor brakes, and otherwise get a small drive
// that keeps them rolling freely.
#include <vector>

#include "actors/trailer_axle_info.hpp"
#include "platform/core/component.hpp"
#include "platform/physics/joint.hpp"

namespace wh {

class TrailerController : public Component {
  WH_COMPONENT(TrailerController)
 public:
  static constexpr float ROLLING_TORQUE = 5;

  std::vector<TrailerAxleInfo> trailerAxleInfos;
  float trailerBrakeTorque = 100000;
  float axleNo = 0;  // number of trailer wheels
  Ref<Joint> joint;
  ObjRef tractor;

  void describe(Fields& f) override {
    f("trailerAxleInfos", trailerAxleInfos)("trailerBrakeTorque", trailerBrakeTorque)(
        "axleNo", axleNo)("joint", joint)("tractor", tractor);
  }
  void start() override;
  void fixed_update() override;

 private:
  bool tractor_brakes() const;
  void drive_wheel(WheelInfo& wheel, bool braking) const;
};

}  // namespace wh
