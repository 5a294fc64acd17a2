// The inverse-kinematics pass: receivers on the animator's object set goals,
// the two-bone arm reaches them with the elbow toward the hint.
#include "anim_fixture.hpp"
#include "platform/anim/animator_ik_receiver.hpp"

namespace wh::test {

// Pins the left hand (and optionally the right) each IK pass.
class IkProbe : public Component, public AnimatorIkReceiver {
  // The probe must sit on the object that has the Animator, because the pass fetches it from there
  // and uses it without a check.
  WH_COMPONENT(IkProbe)
 public:
  Vec3 goal{0.0f};
  Vec3 right_goal{0.0f};
  Vec3 hint{0.0f};
  Vec3 rotation{0.0f};
  float weight = 1.0f;
  float hint_weight = 1.0f;
  float rotation_weight = 0.0f;
  bool both = false;
  // The layer index of each call, in order, so a test can see both which layers called and how
  // often.
  std::vector<int> layers;

  // Makes the settings available as scene fields under the same names. The recorded layers are a
  // result and are not listed.
  void describe(Fields& f) override {
    f("goal", goal)("right_goal", right_goal)("hint", hint)("rotation", rotation)("weight", weight)(
        "hint_weight", hint_weight)("rotation_weight", rotation_weight)("both", both);
  }
  // Goals and weights are set anew on each call, since they hold for one pass only; a test can
  // therefore change a member between steps and see it in the next pose.
  void on_animator_ik(int layer) override {
    layers.push_back(layer);
    Animator& a = *get_component<Animator>();
    a.set_ik_position(IkGoal::LeftHand, goal);
    a.set_ik_position_weight(IkGoal::LeftHand, weight);
    a.set_ik_rotation(IkGoal::LeftHand, math::euler_to_quat(rotation));
    a.set_ik_rotation_weight(IkGoal::LeftHand, rotation_weight);
    a.set_ik_hint_position(IkHint::LeftElbow, hint);
    a.set_ik_hint_position_weight(IkHint::LeftElbow, hint_weight);
    // Without "both" the right hand gets no goal and keeps its animated pose. With it, the hand
    // gets a position only, with neither hint nor rotation.
    if (!both) return;
    a.set_ik_position(IkGoal::RightHand, right_goal);
    a.set_ik_position_weight(IkGoal::RightHand, weight);
  }
};
WH_REGISTER_COMPONENT(IkProbe)

namespace {

// Left shoulder, elbow and wrist of the figure at rest.
const Vec3 SHOULDER{-0.25f, 1.6f, 0.0f};
const Vec3 HAND_AT_REST{-0.25f, 1.0f, 0.0f};
constexpr float BONE = 0.3f;

// The only state has no clip, so whatever moves the arm comes from the pass.
constexpr const char* IK_LAYER = R"("definition": {"ik_pass": true, "states": [{"name": "Rest"}]})";

IkProbe& load_probe(TestWorld& world, const std::string& probe_fields,
                    const char* animator = IK_LAYER) {
  // The leading comma is needed because the probe is appended right after the animator in the
  // component list.
  world.load(figure_scene(animator, ", {\"type\": \"IkProbe\", " + probe_fields + "}"));
  return *world->find("Figure")->get_component<IkProbe>();
}

class IkTest : public AnimTest {
 protected:
  IkProbe& load_probe(const std::string& probe_fields, const char* animator = IK_LAYER) {
    // The namespace is spelled out because the member function of the same name hides the free
    // one.
    return test::load_probe(tw, probe_fields, animator);
  }
  Vec3 at(const char* name) { return part(name).node().position(); }
};

std::string vec(Vec3 v) {
  return "[" + std::to_string(v.x) + ", " + std::to_string(v.y) + ", " + std::to_string(v.z) + "]";
}

// Each case in a world of its own.
TEST(IkReach, AReachableGoalPutsTheHandThereWithTheElbowTowardTheHint) {
  // The goal is about 0.42 from the shoulder, within the arm's reach of 0.6, so the elbow has to
  // bend and the hint decides which way.
  const Vec3 goal{-0.1f, 1.35f, 0.3f};
  const struct {
    const char* name;
    Vec3 hint;
  } hints[] = {{"elbow out", {-1.0f, 1.3f, 0.0f}},
               {"elbow down", {-0.25f, 0.5f, 0.1f}},
               {"elbow back", {-0.3f, 1.4f, -1.0f}}};
  for (const auto& h : hints) {
    SCOPED_TRACE(h.name);
    TestWorld world;
    test::load_probe(world, "\"goal\": " + vec(goal) + ", \"hint\": " + vec(h.hint));
    world.step(1);
    const Vec3 elbow = find_part(world, "LeftForeArm").node().position();
    const Vec3 hand = find_part(world, "LeftHand").node().position();
    EXPECT_LT(glm::length(hand - goal), 1e-3f);
    // Both bones must keep their length: the arm may only turn at its joints, not stretch to meet
    // the goal.
    EXPECT_NEAR(glm::length(elbow - SHOULDER), BONE, 1e-4f);
    EXPECT_NEAR(glm::length(hand - elbow), BONE, 1e-4f);
    // The elbow lies on the hint's side of the shoulder-to-goal line.
    const Vec3 axis = glm::normalize(goal - SHOULDER);
    // Removes the part along the shoulder-to-goal line and leaves the sideways offset. Comparing
    // these directions for elbow and hint ignores how far away the hint is.
    auto across = [&](Vec3 p) { return (p - SHOULDER) - glm::dot(p - SHOULDER, axis) * axis; };
    EXPECT_GT(glm::dot(glm::normalize(across(elbow)), glm::normalize(across(h.hint))), 0.99f);
  }
}

TEST_F(IkTest, AnUnreachableGoalStretchesTheArmTowardIt) {
  const Vec3 goal{-0.25f, 1.6f, 2.0f};
  load_probe("\"goal\": " + vec(goal) + ", \"hint\": [-1, 1.6, 0]");
  tw.step(1);
  // The goal is 2 m ahead but the arm reaches only 0.6, so the hand ends at z = 0.6 and the elbow
  // at z = 0.3, both on the line to the goal.
  const Vec3 dir = glm::normalize(goal - SHOULDER);
  EXPECT_LT(glm::length(at("LeftHand") - (SHOULDER + dir * 2.0f * BONE)), 1e-3f);
  EXPECT_LT(glm::length(at("LeftForeArm") - (SHOULDER + dir * BONE)), 1e-3f);
}

TEST_F(IkTest, WeightsBlendFromTheAnimatedPoseAndLastOnePass) {
  const Vec3 goal{-0.25f, 1.3f, 0.3f};
  IkProbe& probe = load_probe("\"goal\": " + vec(goal) + ", \"weight\": 0");
  tw.step(1);
  EXPECT_LT(glm::length(at("LeftHand") - HAND_AT_REST), 1e-5f) << "weight 0 leaves the pose";

  probe.weight = 0.5f;
  tw.step(1);
  // Half the weight puts the hand halfway between rest and goal: y = (1.0 + 1.3) / 2 = 1.15 and z
  // = 0.15.
  EXPECT_LT(glm::length(at("LeftHand") - glm::mix(HAND_AT_REST, goal, 0.5f)), 1e-3f);

  probe.set_enabled(false);  // no goals set any more: the pose comes back
  tw.step(1);
  EXPECT_LT(glm::length(at("LeftHand") - HAND_AT_REST), 1e-5f);
}

TEST_F(IkTest, TheHandTakesTheGoalRotationByItsWeight) {
  IkProbe& probe =
      load_probe(R"("goal": [-0.25, 1.2, 0.3], "rotation": [0, 90, 0], "rotation_weight": 1)");
  tw.step(1);
  const Quat want = math::euler_to_quat({0, 90, 0});
  EXPECT_LT(math::angle_between(part("LeftHand").node().rotation(), want), 0.05f);
  probe.rotation_weight = 0.5f;
  tw.step(1);
  // At rest the hand has no turn of its own relative to the forearm, so without a goal it would
  // share the forearm's rotation. Half the weight must leave half of the angle between that and
  // the goal.
  EXPECT_NEAR(math::angle_between(part("LeftHand").node().rotation(), want),
              math::angle_between(part("LeftForeArm").node().rotation(), want) / 2.0f, 0.5f);
}

TEST_F(IkTest, OnlyLayersWithTheIkPassCallReceivers) {
  IkProbe& probe = load_probe(R"("goal": [-0.25, 1.2, 0.3])", R"("definition": {"layers": [
      {"name": "Base", "states": [{"name": "Rest"}]},
      {"name": "Arms", "ik_pass": true, "states": [{"name": "Rest"}]}]})");
  tw.step(2);
  // Two steps give two calls, both from layer 1 "Arms"; "Base" at index 0 has no pass and must not
  // appear.
  EXPECT_EQ(probe.layers, (std::vector<int>{1, 1}));
}

TEST_F(IkTest, ADriversHandsHoldTheWheelOverTheDrivingPose) {
  // Grips on the rim of a wheel in front of the chest.
  const Vec3 left{-0.18f, 1.3f, 0.42f}, right{0.18f, 1.3f, 0.42f};
  load_probe("\"goal\": " + vec(left) + ", \"right_goal\": " + vec(right) +
                 ", \"hint\": [-0.6, 1.2, 0.1], \"hint_weight\": 0, \"both\": true",
             R"("controller": "driver")");
  tw.step(10);
  EXPECT_LT(glm::length(at("LeftHand") - left), 1e-3f);
  EXPECT_LT(glm::length(at("RightHand") - right), 1e-3f);
  // An upright leg has up.y = 1; below 0.3 it is tipped by more than 72 degrees. The driving pose
  // must therefore still hold the legs while the arms follow their goals.
  EXPECT_LT(part("LeftLeg").node().up().y, 0.3f) << "seated: the thighs point forward";
}

}  // namespace
}  // namespace wh::test
