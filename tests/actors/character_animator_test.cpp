// The character's animator follows what the controller measured.
#include "actors/character_animator.hpp"

#include <gtest/gtest.h>

#include "character_fixture.hpp"
#include "platform/anim/animator.hpp"

namespace wh::test {
namespace {

class CharacterAnimatorTest : public OnFootTest {
 protected:
  // `extra_objects` holds complete JSON objects, separated by commas if there are several, and is
  // appended after the ground and the hero. The hero gets the humanoid parts because the clips
  // move them.
  void load(std::string extra_objects = "") {
    std::string objects =
        ground_json() + ",\n" +
        hero_json({0, 0, 0}, "",
                  R"({"type": "Animator", "controller": "player"}, {"type": "CharacterAnimator"})",
                  humanoid_parts_json());
    if (!extra_objects.empty()) objects += ",\n" + extra_objects;
    tw.load(R"({"objects": [)" + objects + "]}");
  }
  Animator& animator() { return *tw->find("Hero")->get_component<Animator>(); }
  // These helpers read the animator's own parameters, so the tests see what CharacterAnimator
  // wrote and not the controller's values.
  float horizontal() { return animator().get_float(CharacterAnimator::HORIZONTAL_SPEED); }
  float vertical() { return animator().get_float(CharacterAnimator::VERTICAL_SPEED); }
  bool grounded() { return animator().get_bool(CharacterAnimator::IS_GROUNDED); }
};

TEST_F(CharacterAnimatorTest, StandingStillIsIdleOnTheGround) {
  load();
  settle();
  // Half a second more gives the state machine time to arrive in Idle after the landing.
  tw.step(30);
  EXPECT_FLOAT_EQ(horizontal(), 0);
  EXPECT_NEAR(vertical(), 0, 1e-3f) << "pressed to the ground, not falling";
  EXPECT_TRUE(grounded());
  EXPECT_TRUE(animator().current_state_info().is_name("Idle"));
}

TEST_F(CharacterAnimatorTest, WalkingAndJumpingShowInTheParameters) {
  load();
  settle();
  script().set_axis("teachVert", 1);
  tw.step(60);
  EXPECT_NEAR(horizontal(), 2, 0.05f);
  EXPECT_TRUE(animator().current_state_info().is_name("Walk"));

  script().press("Jump");
  tw.step(3);
  EXPECT_FALSE(grounded());
  EXPECT_GT(vertical(), 5);
  // Three frames after the press the blend may still be running, in which case Jump is the next
  // state and not yet the current one.
  EXPECT_TRUE(animator().current_state_info().is_name("Jump") ||
              animator().next_state_info().is_name("Jump"));
}

TEST_F(CharacterAnimatorTest, AWallStopsTheRunInTheAnimationThoughTheMotorWantsIt) {
  // The wall's near face is at z = 0.8 - 0.2 = 0.6, and the capsule's radius is 0.3, so the hero
  // has about 0.3 to walk.
  load(box_json("Wall", {0, 1.5f, 0.8f}, {6, 3, 0.4f}));
  settle();
  script().set_axis("teachVert", 1);
  tw.step(60);
  // The wanted speed equals the one measured on open ground, so the low value below can only come
  // from the measured motion.
  EXPECT_FLOAT_EQ(hero().targetHorizontalSpeed, 2);
  EXPECT_LT(horizontal(), 0.1f);
  EXPECT_TRUE(animator().current_state_info().is_name("Idle"));
}

}  // namespace
}  // namespace wh::test
