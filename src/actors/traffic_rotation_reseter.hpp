#pragma once
// A zone that takes the roll out of the traffic cars passing through it
// (their body collider's parent is the car).
#include "platform/core/component.hpp"

namespace wh {

class TrafficRotationReseter : public Component {
  WH_COMPONENT(TrafficRotationReseter)
 public:
  ObjRef Car;  // the last car that passed

  void describe(Fields& f) override { f("Car", Car); }
  void on_trigger_enter(Collider& other) override;
};

}  // namespace wh
