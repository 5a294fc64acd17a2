#pragma once
// Builders of scene-file JSON for fixture scenes, shared by the test folders.
#include <nlohmann/json.hpp>

#include <string>

#include "platform/core/math.hpp"

namespace wh::test {

using nlohmann::json;

// {"name": name, "components": [...], "children": [...]} (empty lists left out).
json object(std::string name, json components = json::array(), json children = json::array());
json inactive(json o);
json placed(json o, Vec3 position);
json at_height(json o, float y);
// The level flow manager wired to the panels of a fixture gameplay canvas
// ("Canvas/pnLevelComplete", ..., "Canvas/MapHolder/Map").
json game_manager_component();

}  // namespace wh::test
