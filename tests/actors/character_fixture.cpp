/*
 * Small builders return JSON text for single objects, and scene_json() joins them into a scene for
 * the test world to load. Texts are inserted unescaped, so callers must pass valid JSON fragments.
 * OnFootTest adds the running side: it resets the look angles, gives access to the scripted input
 * and the hero, and steps the world until the hero stands.
 */
#include "character_fixture.hpp"

#include <fmt/format.h>

#include "actors/character_state_base.hpp"
#include "actors/player_input.hpp"
#include "platform/input/input.hpp"

namespace wh::test {

std::string vec_json(Vec3 v) {
  return fmt::format("[{}, {}, {}]", v.x, v.y, v.z);
}

float degrees_between(Quat a, Quat b) {
  return math::angle_between(a, b);
}

std::string box_json(std::string_view name, Vec3 centre, Vec3 size) {
  return fmt::format(
      R"({{"name": "{}", "position": {}, "components": [{{"type": "BoxCollider", "size": {}}}]}})",
      name, vec_json(centre), vec_json(size));
}

std::string ground_json(float top, float size) {
  // The box is 1 thick, so its centre lies half a unit below the top face: top 0 puts it at -0.5.
  return box_json("Ground", {0, top - 0.5f, 0}, {size, 1, size});
}

std::string hero_json(Vec3 position, std::string_view character_fields,
                      std::string_view extra_components, std::string_view children) {
  // The separating commas are added here and only for non-empty pieces; callers pass their JSON
  // without a leading comma.
  std::string fields = character_fields.empty() ? "" : fmt::format(", {}", character_fields);
  std::string extra = extra_components.empty() ? "" : fmt::format(", {}", extra_components);
  std::string kids = children.empty() ? "" : fmt::format(R"(, "children": {})", children);
  // The capsule is 1.9 tall and centred at 0.95, so its lower end is at the object's origin and
  // `position` is where the feet stand.
  return fmt::format(
      R"({{"name": "Hero", "tag": "Player", "layer": 8, "position": {}, "components": [
  {{"type": "CharacterController", "center": [0, 0.95, 0], "radius": 0.3, "height": 1.9}},
  {{"type": "Character"{}}}{}]{}}})",
      vec_json(position), fields, extra, kids);
}

std::string humanoid_parts_json() {
  auto arm = [](const char* side, float x) {
    return fmt::format(
        R"({{"name": "{0}Arm", "position": [{1}, 0.46, 0], "children": [
  {{"name": "{0}ForeArm", "position": [0, -0.28, 0], "children": [
    {{"name": "{0}Hand", "position": [0, -0.27, 0]}}]}}]}})",
        side, x);
  };
  // Positions are relative to the parent. The head ends up at 0.95 + 0.05 + 0.62 = 1.62 and the
  // hands at 1.0 + 0.46 - 0.28 - 0.27 = 0.91 above the origin.
  return fmt::format(
      R"([{{"name": "Hips", "position": [0, 0.95, 0], "children": [
  {{"name": "Spine", "position": [0, 0.05, 0], "children": [
    {{"name": "Head", "position": [0, 0.62, 0]}}, {}, {}]}},
  {{"name": "LeftLeg", "position": [-0.1, 0, 0]}},
  {{"name": "RightLeg", "position": [0.1, 0, 0]}}]}}])",
      arm("Left", -0.26f), arm("Right", 0.26f));
}

std::string scene_json(std::initializer_list<std::string> objects) {
  std::string out = R"({"objects": [)";
  bool first = true;
  for (const std::string& o : objects) {
    if (!first) out += ",\n";
    out += o;
    first = false;
  }
  return out + "]}";
}

// A fixture that overrides this must call it, or angles left by an earlier test leak into its own.
void OnFootTest::SetUp() {
  // The look angles are the program's, not the scene's: start each test from 0.
  PlayerInput::lookAngle = 0;
  PlayerInput::tiltAngle = 0;
}

ScriptedInput& OnFootTest::script() {
  return tw->system<Input>().script();
}

Character& OnFootTest::hero() {
  Object* o = tw->find("Hero");
  if (!o) throw std::runtime_error("no Hero in the scene");
  return *o->get_component<Character>();
}

void OnFootTest::settle() {
  int grounded_frames = 0;
  // The count must be unbroken: one frame off the ground sets it back to 0. The limit of 300
  // frames ends the loop for a hero that never lands.
  for (int i = 0; i < 300 && grounded_frames < 5; ++i) {
    tw.step();
    const Character& c = hero();
    grounded_frames = c.CurrentState == CharacterStateBase::GROUNDED_STATE && c.IsGrounded()
                          ? grounded_frames + 1
                          : 0;
  }
  // A failed ASSERT leaves only this function; the calling test is marked as failed but runs on.
  ASSERT_GE(grounded_frames, 5) << "the hero never came to stand on the ground";
}

}  // namespace wh::test
