// Idle variations: one trigger per visit of the idle state, both about as
// often, and nothing left behind when the state is left.
#include "actors/idle_state_behaviour.hpp"

#include <gtest/gtest.h>

#include <fmt/format.h>

#include "actors/character_animator.hpp"
#include "character_fixture.hpp"
#include "platform/anim/animator.hpp"

namespace wh::test {
namespace {

// The tests step an animated figure in small frames and watch which state follows Idle, to check a
// behaviour attached to that state. On entry the behaviour picks one of two variations, and after
// the base clip has played through once it sets that variation's trigger; on exit it clears it.
// One test uses the player's own controller for a hundred visits, and the others use a small probe
// graph whose Go flag moves the figure between Idle and Walk at will. DT is passed to the steps
// explicitly, so step counts convert directly to seconds.
constexpr float DT = 0.05f;

std::string figure_json(std::string_view animator_fields) {
  return fmt::format(R"({{"objects": [{{"name": "Figure", "components": [
      {{"type": "Animator", {}}}], "children": {}}}]}})",
                     animator_fields, humanoid_parts_json());
}

class IdleStateBehaviourTest : public ::testing::Test {
 protected:
  Animator& load(std::string_view animator_fields) {
    tw.load(figure_json(animator_fields));
    // The animator pointer is kept for in(), which must not be called before a load.
    animator = tw->find("Figure")->get_component<Animator>();
    return *animator;
  }
  bool in(std::string_view state) { return animator->current_state_info().is_name(state); }
  // Steps until `done` holds; false after `seconds`.
  template <class F>
  bool step_until(F done, float seconds) {
    for (float t = 0; t < seconds; t += DT) {
      // The condition is tested before each step and once more after the last, so a condition that
      // already holds costs no time and one met by the final step still counts.
      if (done()) return true;
      tw.step(1, DT);
    }
    return done();
  }

  TestWorld tw;
  Animator* animator = nullptr;
};

TEST_F(IdleStateBehaviourTest, EachVisitOfThePlayersIdlePlaysOneVariationBothAboutEquallyOften) {
  load(R"("controller": "player")");
  tw.step(1, DT);
  auto* behaviour = animator->get_behaviour<IdleStateBehaviour>();
  ASSERT_NE(behaviour, nullptr) << "the player's Idle state carries the behaviour";
  int thinking = 0, rejected = 0;
  const int visits = 100;
  for (int v = 0; v < visits; ++v) {
    // From the second visit on, this wait also covers the variation played last and the way back
    // to Idle.
    ASSERT_TRUE(step_until([&] { return in("Idle") && !animator->is_in_transition(); }, 10));
    // The choice is read while the figure is still idling, so it can be held against the state
    // that follows.
    const int chosen = behaviour->nextIdleState;
    ASSERT_TRUE(chosen == CharacterAnimator::IDLE_THINKING ||
                chosen == CharacterAnimator::IDLE_REJECTED);
    // Nothing before the base idle has played through once (3 s).
    const double entered = tw->clock().time();
    ASSERT_TRUE(step_until([&] { return !in("Idle"); }, 10));
    // Timing starts only when the blend into Idle is over, and part of the clip may have played by
    // then; the 0.3 s allows for that.
    EXPECT_GE(tw->clock().time() - entered, 3.0 - 0.3) << "visit " << v;
    if (in("IdleThinking")) {
      ++thinking;
      EXPECT_EQ(chosen, CharacterAnimator::IDLE_THINKING);
    } else {
      ASSERT_TRUE(in("IdleRejected"));
      ++rejected;
      EXPECT_EQ(chosen, CharacterAnimator::IDLE_REJECTED);
    }
  }
  EXPECT_EQ(thinking + rejected, visits);
  // An even choice gives about 50 of 100 with a spread of 5, so 35 lies three spreads below and
  // rarely fails by chance.
  EXPECT_GE(thinking, 35);
  EXPECT_GE(rejected, 35);
}

// Idle never takes the triggers here; Walk would, if one were left set.
constexpr const char* PROBE = R"("definition": {
  "parameters": [{"name": "Go", "type": "bool"},
                 {"name": "IdleThinking", "type": "trigger"},
                 {"name": "IdleRejected", "type": "trigger"}],
  "default_state": "Idle",
  "states": [{"name": "Idle", "length": 1, "behaviours": ["IdleStateBehaviour"]},
             {"name": "Walk"}, {"name": "Thinking"}, {"name": "Rejected"}],
  "transitions": [
    {"from": "Idle", "to": "Walk", "duration": 0, "conditions": [{"parameter": "Go", "mode": "true"}]},
    {"from": "Walk", "to": "Idle", "duration": 0, "conditions": [{"parameter": "Go", "mode": "false"}]},
    {"from": "Walk", "to": "Thinking", "duration": 0, "conditions": [{"parameter": "IdleThinking", "mode": "trigger"}]},
    {"from": "Walk", "to": "Rejected", "duration": 0, "conditions": [{"parameter": "IdleRejected", "mode": "trigger"}]}]})";

TEST_F(IdleStateBehaviourTest, LeavingIdleLeavesNoTriggerWhetherItWasSetOrNot) {
  load(PROBE);
  tw.step(1, DT);
  // Before one full play: no trigger was ever set.
  tw.step(10, DT);
  animator->set_bool("Go", true);
  tw.step(10, DT);
  // A leftover trigger would have carried the figure on from Walk to Thinking or Rejected within
  // these ten steps.
  EXPECT_TRUE(in("Walk"));

  // After it: the trigger was set on every update, and the exit took it back.
  animator->set_bool("Go", false);
  // Two seconds cover the return to Idle and more than one play of its 1 s clip, which the check
  // on normalized_time confirms.
  tw.step(40, DT);
  ASSERT_TRUE(in("Idle"));
  EXPECT_GT(animator->current_state_info().normalized_time, 1.0f);
  animator->set_bool("Go", true);
  tw.step(10, DT);
  EXPECT_TRUE(in("Walk")) << "a trigger survived the exit of the idle state";
}

TEST_F(IdleStateBehaviourTest, TheCandidateListIsMadeOnceInItsOrder) {
  load(PROBE);
  tw.step(1, DT);
  auto* b = animator->get_behaviour<IdleStateBehaviour>();
  ASSERT_NE(b, nullptr);
  ASSERT_TRUE(b->idleStates.has_value()) << "made on entering the default state";
  const std::vector<int> expected{CharacterAnimator::IDLE_THINKING,
                                  CharacterAnimator::IDLE_REJECTED};
  EXPECT_EQ(*b->idleStates, expected);
  const std::vector<int>* list = &*b->idleStates;
  // Going to Walk and back makes the figure enter Idle a second time before the list is compared
  // again.
  animator->set_bool("Go", true);
  tw.step(2, DT);
  animator->set_bool("Go", false);
  tw.step(2, DT);
  EXPECT_EQ(&*b->idleStates, list);
  EXPECT_EQ(*b->idleStates, expected);
}

}  // namespace
}  // namespace wh::test
