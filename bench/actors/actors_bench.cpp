// Cost of the on-foot crowd per frame: 30 characters of the player template
// (motor, capsule controller, animator with the player's controller and the
// animation glue) walking side by side on a flat ground, and one camera rig
// (follow, look, wall probe) behind the first, stepped through whole frames.
#include <benchmark/benchmark.h>

#include <nlohmann/json.hpp>

#include <fstream>
#include <string>

#include "actors/character.hpp"
#include "platform/anim/animator.hpp"
#include "platform/core/log.hpp"
#include "platform/core/world.hpp"
#include "platform/input/input.hpp"

namespace wh {
namespace {

constexpr int CHARACTERS = 30;

// The template's character and rig, the character copied side by side.
std::string crowd_scene() {
  std::ifstream in(std::string(WH_CONTENT_DIR) + "/templates/Player.json");
  const nlohmann::json player = nlohmann::json::parse(in);
  nlohmann::json character, rig;
  for (const auto& child : player["objects"][0]["children"])
    (child["name"] == "Character" ? character : rig) = child;
  nlohmann::json root = {{"name", "Crowd"}, {"children", nlohmann::json::array()}};
  for (int i = 0; i < CHARACTERS; ++i) {
    nlohmann::json c = character;
    c["name"] = "Character" + std::to_string(i);
    c["position"] = {2.0 * i, 0.0, -900.0};
    for (auto& component : c["components"])
      if (component["type"] == "Character") {
        if (i == 0)
          component["camera"] = "Crowd/CameraRig/Pivot/Camera";
        else
          component.erase("camera");  // world axes
      }
    root["children"].push_back(c);
  }
  for (auto& component : rig["children"][0]["children"][0]["components"])
    if (component["type"] == "CameraController") component["target"] = "Crowd/Character0";
  rig["position"] = {0.0, 0.0, -900.0};
  root["children"].push_back(rig);
  const nlohmann::json ground = {
      {"name", "Ground"},
      {"position", {0.0, -0.5, 0.0}},
      {"components", {{{"type", "BoxCollider"}, {"size", {200.0, 1.0, 2000.0}}}}}};
  return nlohmann::json{{"objects", {ground, root}}}.dump();
}

void actors_30_characters_frame(benchmark::State& state) {
  Log::set_stderr(false);
  World world(WorldConfig{WH_CONTENT_DIR, "/tmp", 1, true});
  std::string error;
  if (!world.load_scene_text(crowd_scene(), "actors-bench", &error)) {
    state.SkipWithError(error.c_str());
    return;
  }
  world.system<Input>().script().set_axis("teachVert", 1);
  for (int i = 0; i < 90; ++i) world.step(1.0f / 60);
  int walking = 0;
  for (Object* c : world.find("Crowd")->children()) {
    const Character* motor = c->get_component<Character>();
    const Animator* anim = c->get_component<Animator>();
    if (motor && anim && anim->current_state_info().is_name("Walk") &&
        motor->HorizontalSpeed() > 1.9f)
      ++walking;
  }
  if (walking != CHARACTERS) {
    state.SkipWithError("not every character is walking");
    return;
  }
  for (auto _ : state) world.step(1.0f / 60);
  state.counters["characters"] = CHARACTERS;
}
BENCHMARK(actors_30_characters_frame)->Name("actors_30_characters_frame");

}  // namespace
}  // namespace wh
