// State machines: transitions on conditions, triggers, exit times, any-state
// transitions, play(), and the order and times of state behaviour calls.
#include <fmt/format.h>

#include <algorithm>
#include <functional>

#include "anim_fixture.hpp"
#include "platform/core/log.hpp"

namespace wh::test {
namespace {

// A power of two, so normalised times add up exactly.
constexpr float DT = 0.125f;

class StateMachineTest : public AnimTest {
 protected:
  bool in(std::string_view state, int layer = 0) {
    return animator->current_state_info(layer).is_name(state);
  }
  // The first step after loading enters the default state at time 0, so n steps from there leave
  // it at (n - 1) x DT. For example, step(4) brings it to 0.375 s.
  void step(int frames = 1) { tw.step(frames, DT); }
};

// A -> B on one condition, with no cross-fade.
struct ConditionCase {
  const char* name;
  const char* parameter;  // JSON of the parameter
  const char* condition;  // JSON of the condition
  // Sets a value that must not fire the transition. For "greater" and "less" it is the threshold
  // itself, so 0.5 must not count as greater than 0.5.
  std::function<void(Animator&)> near_miss;
  std::function<void(Animator&)> hit;
};

// Each case in a world of its own.
TEST(StateMachineConditions, ATransitionFiresOnTheNextEvaluationAfterItsConditionHolds) {
  // The condition must be false from the start. "bool false" and "int not equal" depend on their
  // defaults for this: if P began as false or 0, A would be left before near_miss runs.
  const ConditionCase cases[] = {
      {"bool true", R"({"name": "P", "type": "bool"})", R"({"parameter": "P", "mode": "true"})",
       [](Animator&) {}, [](Animator& a) { a.set_bool("P", true); }},
      {"bool false", R"({"name": "P", "type": "bool", "default": true})",
       R"({"parameter": "P", "mode": "false"})", [](Animator& a) { a.set_bool("P", true); },
       [](Animator& a) { a.set_bool("P", false); }},
      {"float greater", R"({"name": "P", "type": "float"})",
       R"({"parameter": "P", "mode": "greater", "threshold": 0.5})",
       [](Animator& a) { a.set_float("P", 0.5f); }, [](Animator& a) { a.set_float("P", 0.51f); }},
      {"float less", R"({"name": "P", "type": "float", "default": 1})",
       R"({"parameter": "P", "mode": "less", "threshold": -2})",
       [](Animator& a) { a.set_float("P", -2.0f); }, [](Animator& a) { a.set_float("P", -2.1f); }},
      {"int equals", R"({"name": "P", "type": "int"})",
       R"({"parameter": "P", "mode": "equals", "threshold": 3})",
       [](Animator& a) { a.set_integer("P", 4); }, [](Animator& a) { a.set_integer("P", 3); }},
      {"int greater", R"({"name": "P", "type": "int"})",
       R"({"parameter": "P", "mode": "greater", "threshold": 3})",
       [](Animator& a) { a.set_integer("P", 3); }, [](Animator& a) { a.set_integer("P", 4); }},
      {"int less", R"({"name": "P", "type": "int", "default": 5})",
       R"({"parameter": "P", "mode": "less", "threshold": 0})",
       [](Animator& a) { a.set_integer("P", 0); }, [](Animator& a) { a.set_integer("P", -1); }},
      {"int not equal", R"({"name": "P", "type": "int", "default": 1})",
       R"({"parameter": "P", "mode": "not_equal", "threshold": 1})",
       [](Animator& a) { a.set_integer("P", 1); }, [](Animator& a) { a.set_integer("P", 2); }},
      {"trigger", R"({"name": "P", "type": "trigger"})", R"({"parameter": "P", "mode": "trigger"})",
       [](Animator&) {}, [](Animator& a) { a.set_trigger("P"); }},
  };
  for (const ConditionCase& c : cases) {
    SCOPED_TRACE(c.name);
    TestWorld world;
    // fmt turns each doubled brace into one brace of the JSON, and the two single pairs take the
    // parameter and the condition. Duration 0 completes the change within one step.
    world.load(figure_scene(fmt::format(R"("definition": {{"parameters": [{}],
      "states": [{{"name": "A"}}, {{"name": "B"}}],
      "transitions": [{{"from": "A", "to": "B", "duration": 0, "conditions": [{}]}}]}})",
                                        c.parameter, c.condition)));
    Animator& a = *world->find("Figure")->get_component<Animator>();
    world.step(2, DT);
    c.near_miss(a);
    world.step(3, DT);
    EXPECT_TRUE(a.current_state_info().is_name("A"));
    // The setter only stores the value; the transition is looked at in the next step, and that one
    // step has to be enough.
    c.hit(a);
    EXPECT_TRUE(a.current_state_info().is_name("A")) << "nothing moves before the evaluation";
    world.step(1, DT);
    EXPECT_TRUE(a.current_state_info().is_name("B"));
  }
}

// Both transitions wait for the same trigger, so one that stayed set would send the state straight
// back.
constexpr const char* PING_PONG = R"({
  "parameters": [{"name": "Go", "type": "trigger"}],
  "states": [{"name": "A"}, {"name": "B"}],
  "transitions": [
    {"from": "A", "to": "B", "duration": 0, "conditions": [{"parameter": "Go", "mode": "trigger"}]},
    {"from": "B", "to": "A", "duration": 0, "conditions": [{"parameter": "Go", "mode": "trigger"}]}]})";

TEST_F(StateMachineTest, ATriggerIsConsumedByTheTransitionThatUsesIt) {
  load_definition(PING_PONG);
  step();
  animator->set_trigger("Go");
  animator->set_trigger("Go");  // setting twice is still one trigger
  step();
  EXPECT_TRUE(in("B"));
  // The odd number matters: a trigger that was never cleared would flip the state on each step and
  // end in A, while after an even number it would be back in B unnoticed.
  step(5);
  EXPECT_TRUE(in("B")) << "the consumed trigger must not fire B -> A";

  animator->set_trigger("Go");
  animator->reset_trigger("Go");
  step(3);
  EXPECT_TRUE(in("B")) << "a reset trigger fires nothing";

  animator->set_trigger(Animator::string_to_hash("Go"));
  step();
  EXPECT_TRUE(in("A"));
}

TEST_F(StateMachineTest, ATriggerWaitsForAStateThatUsesIt) {
  load_definition(R"({
    "parameters": [{"name": "Go", "type": "trigger"}, {"name": "Ready", "type": "bool"}],
    "states": [{"name": "Wait"}, {"name": "A"}, {"name": "B"}],
    "transitions": [
      {"from": "Wait", "to": "A", "duration": 0, "conditions": [{"parameter": "Ready", "mode": "true"}]},
      {"from": "A", "to": "B", "duration": 0, "conditions": [{"parameter": "Go", "mode": "trigger"}]}]})");
  step();
  animator->set_trigger("Go");
  // Wait has no transition on Go, so these evaluations must leave the trigger set.
  step(3);
  EXPECT_TRUE(in("Wait"));
  animator->set_bool("Ready", true);
  // Go is already set, yet this step ends in A: one step takes one transition, and the next step
  // takes A to B.
  step();
  EXPECT_TRUE(in("A"));
  step();
  EXPECT_TRUE(in("B"));
}

TEST_F(StateMachineTest, ExitTimeOfAPlayThatDoesNotLoop) {
  load_definition(R"({"states": [
      {"name": "Once", "length": 2, "loop": false}, {"name": "After"}],
    "transitions": [{"from": "Once", "to": "After", "duration": 0, "exit_time": 1}]})");
  step();  // enters Once at 0
  // Fifteen steps are 1.875 s, which over the length of 2 is 0.9375. The step after reaches 1.0,
  // where the exit time fires with no condition needed.
  step(15);
  EXPECT_TRUE(in("Once"));
  EXPECT_FLOAT_EQ(animator->current_state_info().normalized_time, 0.9375f);
  step();
  EXPECT_TRUE(in("After"));
}

TEST_F(StateMachineTest, ALoopingStateLeavesAtItsExitTimeOnThePlayAfterTheConditionHolds) {
  // On a looping state an exit time below 1 comes round in each play, here at 0.5, 1.5 and so on.
  // A condition that becomes true at 0.625 has missed the first and waits for 1.5, twelve steps
  // after entry.
  load_definition(R"({"parameters": [{"name": "Done", "type": "bool"}],
    "states": [{"name": "Loop", "length": 1}, {"name": "After"}],
    "transitions": [{"from": "Loop", "to": "After", "duration": 0, "exit_time": 0.5,
                     "conditions": [{"parameter": "Done", "mode": "true"}]}]})");
  step();
  step(5);  // normalised time 0.625: past this play's 0.5
  animator->set_bool("Done", true);
  step(6);  // 1.375
  EXPECT_TRUE(in("Loop"));
  step();  // 1.5
  EXPECT_TRUE(in("After"));
}

TEST_F(StateMachineTest, AnyStateTransitionsReachEveryStateButDoNotRestartTheirTarget) {
  std::vector<std::string> log;
  load_definition(R"({
    "parameters": [{"name": "Move", "type": "bool"}, {"name": "Die", "type": "bool"},
                   {"name": "Shoot", "type": "trigger"}],
    "states": [{"name": "Idle"}, {"name": "Walk"}, {"name": "Die"}, {"name": "Shoot"}],
    "transitions": [
      {"from": "*", "to": "Die", "duration": 0, "conditions": [{"parameter": "Die", "mode": "true"}]},
      {"from": "*", "to": "Shoot", "duration": 0, "can_transition_to_self": true,
       "conditions": [{"parameter": "Shoot", "mode": "trigger"}]},
      {"from": "Idle", "to": "Walk", "duration": 0, "conditions": [{"parameter": "Move", "mode": "true"}]}]})");
  animator->add_behaviour("Die", std::make_unique<RecordingBehaviour>(log, "Die"));
  animator->add_behaviour("Shoot", std::make_unique<RecordingBehaviour>(log, "Shoot"));
  step();
  animator->set_bool("Move", true);
  step();
  ASSERT_TRUE(in("Walk"));
  animator->set_bool("Die", true);
  // Die stays true, so its any-state condition holds at each of these steps. If the transition
  // could restart its own target, the log would have an entry for each step.
  step(5);
  EXPECT_TRUE(in("Die"));
  EXPECT_EQ(std::count(log.begin(), log.end(), "enter Die 0.000"), 1);

  // Die must be cleared here, or its any-state transition would take the animator out of Shoot
  // again on a later step.
  animator->set_bool("Die", false);
  animator->set_trigger("Shoot");
  step();
  animator->set_trigger("Shoot");
  step();
  EXPECT_TRUE(in("Shoot"));
  EXPECT_EQ(std::count(log.begin(), log.end(), "enter Shoot 0.000"), 2)
      << "a transition allowed to its own state restarts it";
}

TEST_F(StateMachineTest, BehavioursSeeEnterUpdatesAndExitWithNormalisedTime) {
  std::vector<std::string> log;
  load_definition(R"({
    "parameters": [{"name": "Next", "type": "trigger"}, {"name": "Back", "type": "trigger"}],
    "states": [{"name": "A", "length": 0.5}, {"name": "B", "length": 1}],
    "transitions": [
      {"from": "A", "to": "B", "duration": 0, "conditions": [{"parameter": "Next", "mode": "trigger"}]},
      {"from": "B", "to": "A", "duration": 0.25, "conditions": [{"parameter": "Back", "mode": "trigger"}]}]})");
  // Both are added before the first step, so the first entry into A is logged too. The animator
  // takes ownership; a and b are kept to read the recorded fields after the run.
  auto* a = animator->add_behaviour("A", std::make_unique<RecordingBehaviour>(log, "A"));
  auto* b = animator->add_behaviour("B", std::make_unique<RecordingBehaviour>(log, "B"));
  ASSERT_TRUE(a && b);
  step(4);  // enter A at 0, then updates at 0.25, 0.5, 0.75
  animator->set_trigger("Next");
  // Leaving takes the place of the step's update: A gets its exit at 1.0 and no update at 1.0. B
  // is entered at 0 and gets its first update a step later.
  step();  // A advances to 1.0 and is left; B is entered
  step(2);
  animator->set_trigger("Back");
  // The first of these steps moves B to 0.375 and enters A at 0. Two more fill the 0.25 s fade: A
  // reaches 0.25 and 0.5, while B reaches 0.5 and is left at 0.625.
  step(3);  // B (0.375) fades into A over 0.25 s; B is left when the fade ends
  // Without a fade the old state's exit comes before the new state's enter. With one, the new
  // state is entered as the fade starts, so "enter A" comes before "exit B". The log has just the
  // first update of each behaviour, while update_times has them all.
  const std::vector<std::string> expected = {"enter A 0.000", "update A 0.250", "exit A 1.000",
                                             "enter B 0.000", "update B 0.125", "enter A 0.000",
                                             "exit B 0.625"};
  EXPECT_EQ(log, expected);
  // While fading both states are updated; A's second visit counts from 0 again.
  EXPECT_EQ(a->update_times, (std::vector<float>{0.25f, 0.5f, 0.75f, 0.25f, 0.5f}));
  EXPECT_EQ(b->update_times, (std::vector<float>{0.125f, 0.25f, 0.375f, 0.5f}));
  EXPECT_EQ(a->layer, 0);
  EXPECT_TRUE(in("A"));
}

// Sets its trigger on each update once the state has played through and
// clears it on leaving, as a game's idle behaviour does.
class TriggerAfterOnePlay : public StateBehaviour {
 public:
  // The comparison is strict, so a play that stands exactly at 1.0 does not set the trigger.
  // Setting it again on later updates adds nothing, as a trigger does not count.
  void on_state_update(Animator& a, const AnimatorStateInfo& i, int) override {
    if (i.normalized_time > 1.0f) a.set_trigger("Variant");
  }
  // Another transition may leave the state while the trigger is still set; cleared here, it cannot
  // fire in the state that follows.
  void on_state_exit(Animator& a, const AnimatorStateInfo&, int) override {
    a.reset_trigger("Variant");
  }
};

TEST_F(StateMachineTest, ABehaviourCanDriveTheAnimatorFromItsCallbacks) {
  // The order of the transitions matters. Idle -> Walk comes before Idle -> Variant, so it wins
  // when both conditions hold, and Walk -> Variant would use a trigger left behind.
  load_definition(R"({
    "parameters": [{"name": "Variant", "type": "trigger"}, {"name": "Move", "type": "bool"}],
    "states": [{"name": "Idle", "length": 1}, {"name": "Variant", "length": 1, "loop": false},
               {"name": "Walk"}],
    "transitions": [
      {"from": "Idle", "to": "Walk", "duration": 0, "conditions": [{"parameter": "Move", "mode": "true"}]},
      {"from": "Idle", "to": "Variant", "duration": 0, "conditions": [{"parameter": "Variant", "mode": "trigger"}]},
      {"from": "Variant", "to": "Idle", "duration": 0, "exit_time": 1},
      {"from": "Walk", "to": "Variant", "duration": 0, "conditions": [{"parameter": "Variant", "mode": "trigger"}]}]})");
  animator->add_behaviour("Idle", std::make_unique<TriggerAfterOnePlay>());
  step(9);  // Idle at 1.0: one play, not more
  EXPECT_TRUE(in("Idle"));
  step();  // 1.125: the update sets the trigger, which fires at the next evaluation
  EXPECT_TRUE(in("Idle"));
  step();
  EXPECT_TRUE(in("Variant"));

  // Variant was entered at 0 in the step before, so eight steps bring it to 1.0 and its exit time.
  step(8);  // the variant plays once and returns to Idle
  ASSERT_TRUE(in("Idle"));
  // Nine steps take Idle to 1.125, where the trigger is set but not yet looked at. Move becomes
  // true before the next step, so both of Idle's conditions hold there.
  step(9);  // past one play: the trigger is set again
  animator->set_bool("Move", true);
  step();  // Idle -> Walk is listed first; leaving Idle clears the trigger
  EXPECT_TRUE(in("Walk"));
  // Variant needs eight steps to play through, so a wrong change to it would still show after
  // three.
  step(3);
  EXPECT_TRUE(in("Walk")) << "a trigger left over from Idle fired Walk -> Variant";
}

TEST_F(StateMachineTest, PlayAndCrossFadeTakeEffectAtTheNextEvaluation) {
  load_definition(R"({"states": [{"name": "A"}, {"name": "B", "length": 2}]})");
  step();
  // 0.25 is a normalised start time, not seconds. The check after the step reads exactly 0.25, so
  // the step that enters a state does not advance it.
  animator->play("B", 0, 0.25f);
  EXPECT_TRUE(in("A"));
  step();
  EXPECT_TRUE(in("B"));
  EXPECT_FLOAT_EQ(animator->current_state_info().normalized_time, 0.25f);
  // The fade lasts 0.3 s and starts at 0 in the next step. Two more steps reach 0.25, and the
  // third reaches 0.375 and ends it.
  animator->cross_fade("A", 0.3f);
  step();
  EXPECT_TRUE(animator->is_in_transition());
  EXPECT_TRUE(animator->next_state_info().is_name("A"));
  step(3);
  EXPECT_FALSE(animator->is_in_transition());
  EXPECT_TRUE(in("A"));
  // An unknown state is reported by the call itself, without a step.
  animator->play("Nowhere");
  EXPECT_TRUE(Log::contains("no state 'Nowhere' on layer 0"));
}

}  // namespace
}  // namespace wh::test
