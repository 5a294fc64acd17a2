#pragma once
// The teacher's explanation at a cage: the messages one after the other on
// the teacher's panel, a second of empty panel before each, then a radial
// wipe and the level's completion.
#include <string>
#include <vector>

#include "platform/core/component.hpp"

namespace wh {

class Text;

class EducationCutscene : public Component {
  WH_COMPONENT(EducationCutscene)
 public:
  ObjRef TeacherCanva;
  Ref<Text> teacherText;
  int curMessId = 0;
  std::vector<std::string> Messages;
  std::vector<int> messaedelay;  // whole seconds each message stays, by index

  void describe(Fields& f) override;
  std::string check() const override;
  static void register_operations(Operations<EducationCutscene>& ops);
  void start() override;

  void StartEducation();
  void TeacherSpeak(const std::string& message, int resetTime);
  void DisableTeacherText();
  void MakeLevelComplete();
};

}  // namespace wh
