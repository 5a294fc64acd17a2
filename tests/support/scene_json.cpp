/*
 * Builds scene-file JSON from nested calls: object makes a node, and inactive, placed and
 * at_height take one by value, set a field and return it, so a caller's node stays unchanged
 * unless it is moved in.
 */
#include "support/scene_json.hpp"

namespace wh::test {

json object(std::string name, json components, json children) {
  json o = {{"name", std::move(name)}};
  if (!components.empty()) o["components"] = std::move(components);
  if (!children.empty()) o["children"] = std::move(children);
  return o;
}

json inactive(json o) {
  o["active"] = false;
  return o;
}

json placed(json o, Vec3 p) {
  o["position"] = {p.x, p.y, p.z};
  return o;
}

// Sets x and z to 0, replacing any position the node had.
json at_height(json o, float y) {
  return placed(std::move(o), {0, y, 0});
}

json game_manager_component() {
  // Pairs that each start with a string become one JSON object in nlohmann, not an array of
  // arrays.
  return {{"type", "GameManager"},
          {"pnLevelComplete", "Canvas/pnLevelComplete"},
          {"pnGamePlay", "Canvas/pnGamePlay"},
          {"pnGameOver", "Canvas/pnGameOver"},
          {"GameOverReason", "Canvas/pnGameOver/Reason"},
          {"pnPause", "Canvas/pnPause"},
          {"nextButton", "Canvas/pnLevelComplete/nextButton"},
          {"pnPleaseWait", "Canvas/pnPleaseWait"},
          {"DialogueBg", "Canvas/DialogueBg"},
          {"CarControls", "Canvas/CarControls"},
          {"ShootingControls", "Canvas/ShootingControls"},
          {"TeacherControls", "Canvas/TeacherControls"},
          {"Map", "Canvas/MapHolder/Map"},
          {"TourUnlockInfo", "Canvas/pnLevelComplete/TourUnlockInfo"},
          {"CongratsText", "Canvas/pnLevelComplete/CongratsText"}};
}

}  // namespace wh::test
