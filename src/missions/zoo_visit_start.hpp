#pragma once
// The direct start of a tour: the teacher's controls come in, the goal is
// typed on the instruction line and the countdown runs.
#include <string>

#include "platform/core/component.hpp"

namespace wh {

class ZooVisitStart : public Component {
  WH_COMPONENT(ZooVisitStart)
 public:
  std::string startMessage;
  float waitTime = 0;

  void describe(Fields& f) override { f("startMessage", startMessage)("waitTime", waitTime); }
  void start() override;
};

}  // namespace wh
