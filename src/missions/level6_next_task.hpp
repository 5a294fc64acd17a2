#pragma once
// Swaps one task group of a level for the next when its object becomes
// active (an animal's next-task object, for instance).
#include "platform/core/component.hpp"

namespace wh {

class Level6NextTask : public Component {
  WH_COMPONENT(Level6NextTask)
 public:
  ObjRef Task1;
  ObjRef Task2;

  void describe(Fields& f) override { f("Task1", Task1)("Task2", Task2); }
  void start() override;
};

}  // namespace wh
