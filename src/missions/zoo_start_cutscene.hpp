#pragma once
// The bus arrival of the first tour: the scene camera watches the bus pull
// in, cuts to the door, the door swings open, the children step off one a
// second, the screen fades and the player gets the teacher with the group,
// the guidance arrows and the countdown.
#include <vector>

#include "platform/core/component.hpp"
#include "platform/core/sequence.hpp"

namespace wh {

class ZooStartCutscene : public Component {
  WH_COMPONENT(ZooStartCutscene)
 public:
  ObjRef BusDoor;
  ObjRef Cam;  // carries the LookAt that follows the bus until the cut
  ObjRef DropongChildParent;
  ObjRef TeacherPack;
  ObjRef Arrows;
  std::vector<ObjRef> Child;  // appear in this order
  int curChildCount = 0;

  void describe(Fields& f) override;
  std::string check() const override;
  static void register_operations(Operations<ZooStartCutscene>& ops);
  void start() override;

  void InitiateChild();
  void StartTask();

 private:
  Sequence startScene();
  void open_door();
};

}  // namespace wh
