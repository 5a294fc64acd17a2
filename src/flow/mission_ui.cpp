#include "flow/mission_ui.hpp"

#include "flow/preferences.hpp"
#include "platform/core/log.hpp"
#include "platform/core/world.hpp"

namespace wh {

WH_REGISTER_COMPONENT(MissionUI)

void MissionUI::start() {
  if (Object* panel = panelMission.get()) panel->set_active(true);
  const int index = Preferences::Instance().Level() - 1;
  if (index < 0 || size_t(index) >= missions.size()) {
    // A stored level without a briefing shows an empty one rather than reading past the list.
    Log::warning("MissionUI: no briefing for story level {}", index + 1);
    return;
  }
  if (Text* t = txtMission.get()) t->text = missions[size_t(index)];
}

void MissionUI::btnOpenBriefing() {
  if (Object* panel = panelMission.get()) panel->set_active(true);
}

void MissionUI::btnCloseBriefing() {
  if (Object* panel = panelMission.get()) panel->set_active(false);
}

}  // namespace wh
