#pragma once
// The trigger in front of a cage: the teacher arriving ends the walk (the
// controls go, the screen fades, the countdown halts) and, in the dark, the
// group gives way to the teacher's explanation. It fires once.
#include "platform/core/component.hpp"

namespace wh {

class CagePoint : public Component {
  WH_COMPONENT(CagePoint)
 public:
  ObjRef TeacherPack;
  ObjRef Cutscene;  // carries the EducationCutscene

  void describe(Fields& f) override { f("TeacherPack", TeacherPack)("Cutscene", Cutscene); }
  static void register_operations(Operations<CagePoint>& ops);
  void on_trigger_enter(Collider& other) override;

  void StartCutscene();
};

}  // namespace wh
