/*
 * Steps through the messages with two operations that schedule each other: StartEducation shows
 * the message at curMessId, and DisableTeacherText clears it, advances the index and asks for the
 * next. Once the index has passed the last message, StartEducation plays the wipe and schedules
 * MakeLevelComplete instead. With two messages of 3 and 4 seconds, they show at 1 to 4 and 5 to 9
 * seconds after start, the wipe begins at 10 and the level completes at 12.
 */
#include "missions/education_cutscene.hpp"

#include <fmt/format.h>

#include "flow/game_manager.hpp"
#include "missions/mission_steps.hpp"
#include "platform/core/log.hpp"
#include "platform/ui/text.hpp"

namespace wh {

void EducationCutscene::describe(Fields& f) {
  f("TeacherCanva", TeacherCanva)("teacherText", teacherText)("curMessId", curMessId)(
      "Messages", Messages)("messaedelay", messaedelay);
}

std::string EducationCutscene::check() const {
  // Each message needs its time on the panel.
  if (messaedelay.size() < Messages.size())
    return fmt::format("messaedelay has {} entries for {} Messages: one delay per message",
                       messaedelay.size(), Messages.size());
  return {};
}

void EducationCutscene::register_operations(Operations<EducationCutscene>& ops) {
  ops.add("StartEducation", &EducationCutscene::StartEducation)
      .add("DisableTeacherText", &EducationCutscene::DisableTeacherText)
      .add("MakeLevelComplete", &EducationCutscene::MakeLevelComplete);
}

void EducationCutscene::start() {
  // Overrides whatever index the content gave, so the explanation begins at the first message.
  curMessId = 0;
  invoke("StartEducation", 1);
}

void EducationCutscene::StartEducation() {
  if (curMessId >= 0 && curMessId < int(Messages.size())) {
    const size_t i = size_t(curMessId);
    // The scene check keeps the delays as long as the messages; a list
    // shortened at run time shows the message for no time rather than read
    // past the end.
    TeacherSpeak(Messages[i], i < messaedelay.size() ? messaedelay[i] : 0);
    return;
  }
  mission::radial_fill_in(1, 1);
  invoke("MakeLevelComplete", 2);
}

void EducationCutscene::TeacherSpeak(const std::string& message, int resetTime) {
  if (Text* t = teacherText.get()) t->text = message;
  mission::set_active(TeacherCanva, true);
  invoke("DisableTeacherText", float(resetTime));
}

void EducationCutscene::DisableTeacherText() {
  if (Text* t = teacherText.get()) t->text.clear();
  mission::set_active(TeacherCanva, false);
  // After the last message the index equals the count, so a further call only clears the panel and
  // cannot schedule a second ending.
  if (curMessId < int(Messages.size())) {
    ++curMessId;
    invoke("StartEducation", 1);
  }
}

void EducationCutscene::MakeLevelComplete() {
  if (GameManager* gm = mission::game_manager()) gm->LevelComplete();
}

WH_REGISTER_COMPONENT(EducationCutscene)

}  // namespace wh
