#pragma once
// The start of level 2: the driving controls come in, the first instruction
// is typed, the countdown runs, and a second later the minimap follows the
// jeep and fades in.
#include <string>

#include "platform/core/component.hpp"

namespace wh {

class Level2StartMechanism : public Component {
  WH_COMPONENT(Level2StartMechanism)
 public:
  static constexpr float MAP_DELAY = 1;

  ObjRef Jeep;
  // The first instruction; levels that drive elsewhere than the jungle name their goal.
  std::string Instruction = "Drive the Jeep to the jungle";

  void describe(Fields& f) override { f("Jeep", Jeep)("Instruction", Instruction); }
  static void register_operations(Operations<Level2StartMechanism>& ops) {
    ops.add("AssignMap", &Level2StartMechanism::AssignMap);
  }
  void start() override;

  void AssignMap();
};

}  // namespace wh
