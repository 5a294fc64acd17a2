#pragma once
// The start of a level that is one drive: the driving controls come in, the
// instruction is typed, the countdown runs, and a second later the minimap
// follows the vehicle and fades in.
//
//   {"type": "DriveLevelStart", "Vehicle": "Level7/Truck/Truck",
//    "Message": "Drive the truck to the zoo loading bay.", "MessageTime": 6}
#include <string>

#include "platform/core/component.hpp"

namespace wh {

class DriveLevelStart : public Component {
  WH_COMPONENT(DriveLevelStart)
 public:
  static constexpr float MAP_DELAY = 1;

  ObjRef Vehicle;
  std::string Message;
  float MessageTime = 6;  // seconds the instruction stays after it has come in

  void describe(Fields& f) override {
    f.required("Vehicle", Vehicle)("Message", Message)("MessageTime", MessageTime);
  }
  static void register_operations(Operations<DriveLevelStart>& ops) {
    ops.add("AssignMap", &DriveLevelStart::AssignMap);
  }
  void start() override;

  void AssignMap();
};

}  // namespace wh
