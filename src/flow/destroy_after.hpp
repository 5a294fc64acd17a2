#pragma once
// Removes its object after a number of game seconds.
#include "platform/core/component.hpp"

namespace wh {

class destroyAfter : public Component {
  WH_COMPONENT(destroyAfter)
 public:
  float destroyTime = 5;
  float timer = 0;
  void describe(Fields& f) override { f("destroyTime", destroyTime)("timer", timer); }
  void update() override;
};

}  // namespace wh
