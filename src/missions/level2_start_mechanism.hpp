#pragma once
// The start of level 2: the driving controls come in, the first instruction
// is typed, the countdown runs, and a second later the minimap follows the
// jeep and fades in.
#include "platform/core/component.hpp"

namespace wh {

class Level2StartMechanism : public Component {
  WH_COMPONENT(Level2StartMechanism)
 public:
  static constexpr float MAP_DELAY = 1;

  ObjRef Jeep;

  void describe(Fields& f) override { f("Jeep", Jeep); }
  static void register_operations(Operations<Level2StartMechanism>& ops) {
    ops.add("AssignMap", &Level2StartMechanism::AssignMap);
  }
  void start() override;

  void AssignMap();
};

}  // namespace wh
