// Poses: clips move the named parts from their rest pose, walk swings the
// legs with a speed from a parameter, cross-fades and layers blend.
#include <algorithm>
#include <string>

#include "anim_fixture.hpp"
#include "platform/anim/animator_system.hpp"

namespace wh::test {
namespace {

// An eighth of a second is exact in binary, so four steps make 0.5 s and eight make one second
// with no rounding.
constexpr float DT = 0.125f;

class PoseTest : public AnimTest {};

TEST_F(PoseTest, WalkingSwingsTheLegsInOppositionAtASpeedFromItsParameter) {
  Animator& a = load_figure(R"("controller": "player")");
  tw.step(1, DT);
  EXPECT_NEAR(euler("LeftLeg").x, 0.0f, 1e-3f) << "idle leaves the legs at rest";
  a.set_float("HorizontalSpeed", 2.0f);
  tw.step(4, DT);  // into Walk, past its cross-fade
  ASSERT_TRUE(a.current_state_info().is_name("Walk"));
  ASSERT_FALSE(a.is_in_transition());

  float lo = 1e9f, hi = -1e9f;
  const float t0 = a.current_state_info().normalized_time;
  // Sixteen steps of 1/16 s are one second, one whole play at this speed, so lo and hi see the
  // full swing wherever in the play the loop starts.
  for (int i = 0; i < 16; ++i) {
    tw.step(1, 1.0f / 16);
    const float left = euler("LeftLeg").x;
    lo = std::min(lo, left);
    hi = std::max(hi, left);
    EXPECT_NEAR(left, -euler("RightLeg").x, 0.01f) << "the legs swing in opposition";
  }
  EXPECT_GT(hi - lo, 40.0f) << "the leg's rotation changes over a step";
  // Speed 0.5 x HorizontalSpeed 2 = one play per second.
  EXPECT_NEAR(a.current_state_info().normalized_time - t0, 1.0f, 1e-4f);
  a.set_float("HorizontalSpeed", 2.8f);
  // The new rate is 0.5 x 2.8 = 1.4 plays per second, and 0.5 / 2.8 s of it adds 0.25. A changed
  // parameter alters the speed from then on and leaves the time already played alone.
  tw.step(1, 0.5f / 2.8f);
  EXPECT_NEAR(a.current_state_info().normalized_time - t0, 1.25f, 1e-4f);
}

TEST_F(PoseTest, ContentPosesFollowTheCharactersMotion) {
  struct Case {
    const char* name;
    bool grounded;
    float vertical;
    const char* state;
  };
  // The rows share one animator and run in order, each starting in the state the row before it
  // reached, so reordering them tests other transitions.
  const Case cases[] = {{"jumping", false, 3.0f, "Jump"},
                        {"falling off a ledge", false, -3.0f, "Fall"},
                        {"landed", true, 0.0f, "Idle"}};
  Animator& a = load_figure(R"("controller": "player")");
  tw.step(1, DT);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    a.set_bool("IsGrounded", c.grounded);
    a.set_float("VerticalSpeed", c.vertical);
    tw.step(4, DT);
    EXPECT_TRUE(a.current_state_info().is_name(c.state));
  }
  a.set_bool("IsGrounded", false);
  a.set_float("VerticalSpeed", 3.0f);
  tw.step(4, DT);
  EXPECT_GT(part("LeftHand").node().position().y, part("LeftArm").node().position().y)
      << "the jump raises the arms";
}

// Head moves in both clips, LeftLeg only in "rest" and Hips only in "nod", which covers the three
// ways a part can take part in a blend. The text must begin with its brace: a test below skips
// that one character to splice in another field.
constexpr const char* NOD = R"({
  "parameters": [{"name": "Nod", "type": "bool"}],
  "clips": [{"name": "rest", "channels": [{"part": "Head", "rotation": [0, 0, 0]},
                                          {"part": "LeftLeg", "rotation": [-30, 0, 0]}]},
            {"name": "nod", "channels": [{"part": "Head", "rotation": [40, 0, 0]},
                                          {"part": "Hips", "position": [0, -0.5, 0]}]}],
  "states": [{"name": "Rest", "clip": "rest"}, {"name": "Nod", "clip": "nod"}],
  "transitions": [{"from": "Rest", "to": "Nod", "duration": 1,
                   "conditions": [{"parameter": "Nod", "mode": "true"}]}]})";

TEST_F(PoseTest, ACrossFadeBlendsTheTwoPosesOverItsDuration) {
  Animator& a = load_definition(NOD);
  tw.step(1, DT);
  a.set_bool("Nod", true);
  tw.step(1, DT);  // the fade starts at 0
  // Four steps are 0.5 s of the 1 s fade, so each part is halfway: Head at 20 of 40, Hips down by
  // 0.25 of 0.5, LeftLeg at -15 of -30.
  tw.step(4, DT);  // halfway
  EXPECT_NEAR(euler("Head").x, 20.0f, 0.01f);
  // Hips only move in the target clip: they fade from rest.
  EXPECT_NEAR(part("Hips").node().local_position().y, 1.0f - 0.25f, 1e-4f);
  // LeftLeg only moves in the source clip: it fades back to rest.
  EXPECT_NEAR(euler("LeftLeg").x, -15.0f, 0.01f);
  tw.step(4, DT);
  EXPECT_NEAR(euler("Head").x, 40.0f, 0.01f);
  EXPECT_NEAR(part("Hips").node().local_position().y, 0.5f, 1e-4f);
  EXPECT_NEAR(euler("LeftLeg").x, 0.0f, 0.01f);
}

TEST_F(PoseTest, UpperLayersOverrideTheirPartsByWeight) {
  Animator& a = load_definition(R"({
    "clips": [{"name": "walk", "channels": [{"part": "LeftLeg", "rotation": [-30, 0, 0]},
                                            {"part": "Head", "rotation": [0, 10, 0]}]},
              {"name": "look", "channels": [{"part": "Head", "rotation": [0, 50, 0]}]}],
    "layers": [
      {"name": "Base", "states": [{"name": "Walk", "clip": "walk"}]},
      {"name": "Look", "weight": 0.5, "states": [{"name": "Look", "clip": "look"}]}]})");
  tw.step(1, DT);
  EXPECT_EQ(a.layer_index("Look"), 1);
  // Look covers Head at weight 0.5: 10 + (50 - 10) x 0.5 = 30. At weight 1 its 50 replaces the
  // base, and at 0 the base's 10 is back.
  EXPECT_NEAR(euler("Head").y, 30.0f, 0.01f);
  EXPECT_NEAR(euler("LeftLeg").x, -30.0f, 0.01f) << "parts the layer does not move keep the base";
  a.set_layer_weight(1, 1.0f);
  tw.step(1, DT);
  EXPECT_NEAR(euler("Head").y, 50.0f, 0.01f);
  a.set_layer_weight(1, 0.0f);
  tw.step(1, DT);
  EXPECT_NEAR(euler("Head").y, 10.0f, 0.01f);
}

TEST_F(PoseTest, PosesDoNotAccumulateAndPauseHoldsThem) {
  Animator& a = load_definition(NOD);
  a.set_bool("Nod", true);
  // The fade is over about halfway through these 2.5 s; a pose added to the last frame's would
  // keep growing in the rest.
  tw.step(20, DT);
  EXPECT_NEAR(euler("Head").x, 40.0f, 0.01f) << "offsets apply to the rest pose, not on top";
  // Nod has to be false before play(), or the transition out of Rest would start again. play() is
  // needed because no transition leaves Nod.
  a.set_bool("Nod", false);
  a.play("Rest");
  tw.step(1, DT);
  EXPECT_NEAR(euler("Head").x, 0.0f, 0.01f);
  const float t = a.current_state_info().normalized_time;
  tw->clock().set_time_scale(0);
  tw.step(5, DT);
  EXPECT_FLOAT_EQ(a.current_state_info().normalized_time, t);
}

TEST_F(PoseTest, AFigurePosedOnlyWhenDrawnRunsOnUnseenAndIsPosedOnceDrawingStarts) {
  Animator& a = load_figure(std::string(R"("poseOnlyWhenDrawn": true, "definition": )") + NOD);
  AnimatorSystem& anims = tw->system<AnimatorSystem>();
  tw.step(1, DT);
  EXPECT_NEAR(euler("LeftLeg").x, -30.0f, 0.01f) << "posed while frames are drawn";
  anims.set_drawing(false);
  a.set_bool("Nod", true);
  tw.step(12, DT);  // through the one-second fade
  EXPECT_TRUE(a.current_state_info().is_name("Nod")) << "the state machine runs on";
  EXPECT_FALSE(a.is_in_transition());
  EXPECT_NEAR(euler("LeftLeg").x, -30.0f, 0.01f) << "the parts keep the last pose written";
  EXPECT_NEAR(euler("Head").x, 0.0f, 0.01f);
  anims.set_drawing(true);
  // No step comes between set_drawing() and these reads, so the call itself has to write the pose.
  EXPECT_NEAR(euler("Head").x, 40.0f, 0.01f) << "drawing writes the held pose at once";
  EXPECT_NEAR(euler("LeftLeg").x, 0.0f, 0.01f);
  EXPECT_NEAR(part("Hips").node().local_position().y, 0.5f, 1e-4f);
}

TEST(HeldPoseTest, OnlyAMarkedFigureWithoutAnIkPassHoldsItsPoseAndAskingForAPartWritesIt) {
  // NOD + 1 skips the opening brace, so the new field and the rest of the definition form one JSON
  // object.
  const std::string nod_ik = std::string(R"({"ik_pass": true, )") + (NOD + 1);
  struct Case {
    const char* name;
    std::string fields;
    // True if LeftLeg is still at rest after a step without drawing.
    bool holds;
  };
  const Case cases[] = {
      {"marked", std::string(R"("poseOnlyWhenDrawn": true, "definition": )") + NOD, true},
      {"not marked", std::string(R"("definition": )") + NOD, false},
      {"with an IK pass", R"("poseOnlyWhenDrawn": true, "definition": )" + nod_ik, false}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    TestWorld world;
    world.load(figure_scene(c.fields));
    // Drawing is off before the first step, so no pose has been written yet and a held leg still
    // reads 0.
    world->system<AnimatorSystem>().set_drawing(false);
    world.step(1, DT);
    Node& leg = find_part(world, "LeftLeg").node();
    // local_euler() gives -30 degrees as 330. find_part() above does not ask the animator for the
    // part, so it leaves a held pose unwritten.
    EXPECT_NEAR(leg.local_euler().x, c.holds ? 0.0f : 330.0f, 0.01f);
    Animator* a = world->find("Figure")->get_component<Animator>();
    // This call has an effect besides its result: it writes a held pose, which the next check
    // reads. In the other two cases the leg is already at 330.
    ASSERT_EQ(a->part("LeftLeg"), &find_part(world, "LeftLeg"));
    EXPECT_NEAR(leg.local_euler().x, 330.0f, 0.01f) << "posed when a part is asked for";
  }
}

}  // namespace
}  // namespace wh::test
