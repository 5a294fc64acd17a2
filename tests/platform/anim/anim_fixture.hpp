#pragma once
// A humanoid figure of empty parts with an Animator, in a headless world.
#include <gtest/gtest.h>

#include <string>
#include <string_view>
#include <vector>

#include "platform/anim/animator.hpp"
#include "support/test_world.hpp"

namespace wh::test {

// Scene text: "Figure" at the origin with an Animator whose fields are
// `animator_fields` (JSON members, e.g. "\"controller\": \"player\""), and the
// parts Hips, Spine, Head, LeftLeg, RightLeg, LeftArm/LeftForeArm/LeftHand,
// RightArm/RightForeArm/RightHand; arms hang down, 0.3 per bone.
std::string figure_scene(std::string_view animator_fields, std::string_view extra_components = "");

// A part of the figure by name, at any depth; throws if absent.
Object& find_part(TestWorld& world, std::string_view name);

class AnimTest : public ::testing::Test {
 protected:
  // Loads the figure and returns its animator.
  Animator& load_figure(std::string_view animator_fields, std::string_view extra_components = "");
  // Loads a figure whose animator has this inline definition.
  Animator& load_definition(std::string_view definition_json);
  Object& part(std::string_view name);
  Vec3 euler(std::string_view part_name);

  TestWorld tw;
  Animator* animator = nullptr;
};

// Records the calls of a state behaviour as "enter Idle 0.000" lines.
class RecordingBehaviour : public StateBehaviour {
 public:
  RecordingBehaviour(std::vector<std::string>& log, std::string state)
      : log_(log), state_(std::move(state)) {}
  void on_state_enter(Animator&, const AnimatorStateInfo& i, int layer) override;
  void on_state_update(Animator&, const AnimatorStateInfo& i, int layer) override;
  void on_state_exit(Animator&, const AnimatorStateInfo& i, int layer) override;
  std::vector<float> update_times;
  int layer = -1;

 private:
  void note(const char* what, const AnimatorStateInfo& i, int l);
  std::vector<std::string>& log_;
  std::string state_;
};

}  // namespace wh::test
