/*
 * Holds the briefing texts and their panel; the two operations switch the panel alone and leave
 * the text set by start.
 */
#pragma once
// The mission briefing panel: shows the stored story level's briefing at start.
#include <string>
#include <vector>

#include "platform/core/component.hpp"
#include "platform/ui/text.hpp"

namespace wh {

class MissionUI : public Component {
  WH_COMPONENT(MissionUI)
 public:
  Ref<Text> txtMission;
  ObjRef panelMission;
  // Indexed by story level minus one: level 3 shows missions[2]. A level beyond the list leaves
  // the text untouched and logs a warning.
  std::vector<std::string> missions;

  void describe(Fields& f) override {
    f.required("txtMission", txtMission)
        .required("panelMission", panelMission)("missions", missions);
  }
  static void register_operations(Operations<MissionUI>& ops) {
    ops.add("btnOpenBriefing", &MissionUI::btnOpenBriefing)
        .add("btnCloseBriefing", &MissionUI::btnCloseBriefing);
  }
  void start() override;
  void btnOpenBriefing();
  void btnCloseBriefing();
};

}  // namespace wh
