#pragma once
// Scene pieces for the on-foot, animation and camera tests: a ground with
// physics, a character with its capsule controller, a humanoid figure's
// parts, and a test fixture that scripts the named input.
#include <gtest/gtest.h>

#include <initializer_list>
#include <string>
#include <string_view>

#include "actors/character.hpp"
#include "platform/input/scripted_input.hpp"
#include "support/test_world.hpp"

namespace wh::test {

// A static box whose top face is at `top`, centred on (x, z), `size` wide and deep.
std::string box_json(std::string_view name, Vec3 centre, Vec3 size);
std::string ground_json(float top = 0, float size = 400);
// "Hero": tag Player, layer 8, a capsule controller 1.9 tall and a Character
// with `character_fields` (JSON members) at `position`.
std::string hero_json(Vec3 position = {0, 0, 0}, std::string_view character_fields = "",
                      std::string_view extra_components = "", std::string_view children = "");
// The parts the humanoid clips move (Hips, Spine, Head, legs, arms with fore
// arms and hands), arms hanging 0.28 per bone, as a JSON array of children.
std::string humanoid_parts_json();
std::string scene_json(std::initializer_list<std::string> objects);

std::string vec_json(Vec3 v);
// Degrees between two rotations.
float degrees_between(Quat a, Quat b);

class OnFootTest : public ::testing::Test {
 protected:
  void SetUp() override;
  ScriptedInput& script();
  Character& hero();
  // Steps until the hero has stood on the ground for a few frames.
  void settle();

  TestWorld tw;
};

}  // namespace wh::test
