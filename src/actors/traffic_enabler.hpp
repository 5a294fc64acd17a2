#pragma once
// A zone that switches a traffic group (or any object) on when the player
// first reaches it. It never switches it off.
#include "platform/core/component.hpp"

namespace wh {

class TrafficEnabler : public Component {
  WH_COMPONENT(TrafficEnabler)
 public:
  ObjRef Traffic;

  void describe(Fields& f) override { f("Traffic", Traffic); }
  void on_trigger_enter(Collider& other) override;
};

}  // namespace wh
