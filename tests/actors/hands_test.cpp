// A seated driver's hands on the steering wheel, from the car's steering.
#include "actors/hands.hpp"

#include <gtest/gtest.h>

#include <fmt/format.h>

#include "actors/car_controller.hpp"
#include "character_fixture.hpp"
#include "platform/core/log.hpp"

namespace wh::test {
namespace {

// The tests set a steering value on a car, step the world and check how the wheel, the driver's
// hand targets and the animator's open-hand flags respond. The scene hangs two hand targets and
// eight grips under the wheel node, so they all turn with it. Steering flows from the car to the
// driver's hands component, which poses the wheel and targets, and the IK pass then pulls the hand
// bones to those targets. The car component is disabled so that nothing but the test changes its
// steering, and every new value needs a step before the poses are read.
constexpr const char* WHEEL =
    R"({"name": "Wheel", "position": [0, 1.45, 0.35], "rotation": [-20, 0, 0],
  "children": [
    {"name": "LeftTarget", "position": [-0.18, 0, 0], "rotation": [0, 0, 10]},
    {"name": "RightTarget", "position": [0.18, 0, 0], "rotation": [0, 0, -10]},
    {"name": "LeftGrip2", "position": [-0.1, 0.15, 0], "rotation": [0, 0, 40]},
    {"name": "LeftGrip3", "position": [-0.15, 0.1, 0]},
    {"name": "LeftGrip4", "position": [-0.15, -0.1, 0]},
    {"name": "LeftGrip5", "position": [-0.1, -0.15, 0], "rotation": [0, 0, -50]},
    {"name": "RightGrip2", "position": [0.1, 0.15, 0], "rotation": [0, 0, -40]},
    {"name": "RightGrip3", "position": [0.15, 0.1, 0]},
    {"name": "RightGrip4", "position": [0.1, -0.15, 0], "rotation": [0, 0, 50]},
    {"name": "RightGrip5", "position": [0.15, -0.1, 0]}]})";

std::string driver_scene() {
  // These paths must match the node names in WHEEL and the two hint nodes below; renaming a grip
  // means changing both places.
  const std::string hands = R"({"type": "hands",
    "leftIkTarget": "Car/Wheel/LeftTarget", "leftIkTarget2": "Car/Wheel/LeftGrip2",
    "leftIkTarget3": "Car/Wheel/LeftGrip3", "leftIkTarget4": "Car/Wheel/LeftGrip4",
    "leftIkTarget5": "Car/Wheel/LeftGrip5",
    "rightIkTarget": "Car/Wheel/RightTarget", "rightIkTarget2": "Car/Wheel/RightGrip2",
    "rightIkTarget3": "Car/Wheel/RightGrip3", "rightIkTarget4": "Car/Wheel/RightGrip4",
    "rightIkTarget5": "Car/Wheel/RightGrip5",
    "hintLeft": "Car/HintLeft", "hintRight": "Car/HintRight"})";
  // Doubled braces come out of fmt as single ones. The inserted parts are arguments, not format
  // text, so their own braces stay single.
  return fmt::format(R"({{"objects": [{{"name": "Car", "children": [
    {{"name": "Driver", "position": [0, 0.3, 0], "components": [
      {{"type": "Animator", "controller": "driver"}}, {}], "children": {}}},
    {},
    {{"name": "HintLeft", "position": [-0.6, 1.2, 0.1]}},
    {{"name": "HintRight", "position": [0.6, 1.2, 0.1]}}]}}]}})",
                     hands, humanoid_parts_json(), WHEEL);
}

class HandsTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // The car component is added by code after loading, and one step runs before any test so that
    // the hands have already had a frame with the car present.
    tw.load(driver_scene());
    car = tw->find("Car")->add_component<CarController>();
    car->set_enabled(false);  // the steering is the test's
    driver = tw->find("Driver")->get_component<hands>();
    anim = tw->find("Driver")->get_component<Animator>();
    tw.step();
  }
  Node& node(std::string_view path) { return tw->find(path)->node(); }
  // Where a hand target's start pose, turned and slid, puts it in the world.
  Vec3 start_world(std::string_view target, Vec3 slide) {
    // The two offsets repeat the positions in WHEEL and have to change with them. Any name other
    // than LeftTarget counts as the right hand.
    const Vec3 local = target == "LeftTarget" ? Vec3(-0.18f, 0, 0) : Vec3(0.18f, 0, 0);
    // The slide is added in the wheel's own space and then carried by its present rotation, so
    // call this after the step that turned the wheel.
    return node("/Car/Wheel").transform_point(local + slide);
  }

  TestWorld tw;
  CarController* car = nullptr;
  hands* driver = nullptr;
  Animator* anim = nullptr;
};

// All angles are in degrees. The wheel angle keeps the sign of the steering, while the hand turns
// are sizes without a sign.
struct HandsCase {
  float steering;
  float wheel, right_turn, left_turn;
  bool right_open, left_open;
};

TEST_F(HandsTest, SteeringTurnsTheWheelAndTheHandsFollowOrLetGo) {
  // The rows fit a wheel angle of 8.5 times the steering, limited to 340 either way: 10 gives 85,
  // and -42 gives -357, cut to -340. The left hand turns for positive steering and the right for
  // negative, by the wheel angle beyond 40 degrees and at most 60: 85 gives 45, 59.5 gives 19.5
  // and 170 stops at 60.
  const HandsCase cases[] = {
      {0, 0, 0, 0, false, false},           {10, 85, 0, 45, true, false},
      {-42, -340, 60, 0, true, true},       {7, 59.5f, 0, 19.5f, false, false},
      {-7, -59.5f, 19.5f, 0, false, false}, {20, 170, 0, 60, true, false},
      {-15, -127.5f, 60, 0, true, true},
  };
  for (const HandsCase& k : cases) {
    // The rows share one scene, so each also shows that nothing lingers from the steering before
    // it.
    car->Steering = k.steering;
    tw.step();
    SCOPED_TRACE(fmt::format("Steering {}", k.steering));
    EXPECT_NEAR(driver->steerangle, k.wheel, 1e-3f);
    EXPECT_NEAR(driver->rightHandAngle, k.right_turn, 1e-3f);
    EXPECT_NEAR(driver->leftHandAngle, k.left_turn, 1e-3f);
    EXPECT_EQ(anim->get_bool("rightOpen"), k.right_open);
    EXPECT_EQ(anim->get_bool("leftOpen"), k.left_open);
  }
}

TEST_F(HandsTest, StraightWheelLeavesBothHandsAtTheirStartPoses) {
  car->Steering = 0;
  tw.step();
  EXPECT_LT(glm::distance(node("/Car/Wheel/RightTarget").local_position(), Vec3(0.18f, 0, 0)),
            1e-5f);
  EXPECT_LT(glm::distance(node("/Car/Wheel/LeftTarget").local_position(), Vec3(-0.18f, 0, 0)),
            1e-5f);
  EXPECT_LT(degrees_between(node("/Car/Wheel/LeftTarget").local_rotation(),
                            math::euler_to_quat({0, 0, 10})),
            0.01f);
  // The IK pass pins the hands to their targets (both are within reach).
  EXPECT_LT(glm::distance(tw->find("LeftHand")->node().position(),
                          node("/Car/Wheel/LeftTarget").position()),
            1e-3f);
  EXPECT_LT(glm::distance(tw->find("RightHand")->node().position(),
                          node("/Car/Wheel/RightTarget").position()),
            1e-3f);
}

TEST_F(HandsTest, TenDegreesOfSteeringMovesTheRightHandMostOfTheWayToItsSecondGrip) {
  // Clearing the log first ties the "Phase 2" message below to this steering change and not to the
  // setup step.
  Log::clear_capture();
  car->Steering = 10;  // wheel at 85
  tw.step();
  // This is 2.833 - 2 = 0.833, the share of the way from the turned start pose to the second grip.
  const float t = 85.0f / 30.0f - 2.0f;
  const Vec3 expected =
      glm::mix(start_world("RightTarget", {}), node("/Car/Wheel/RightGrip2").position(), t);
  EXPECT_LT(glm::distance(node("/Car/Wheel/RightTarget").position(), expected), 1e-4f);
  EXPECT_TRUE(Log::contains("Phase 2"));
  // The left hand turns by 45 degrees and slides along the rim.
  const Quat turned = math::euler_to_quat({0, 0, 10}) * math::euler_to_quat({-45, 0, -22.5f});
  EXPECT_LT(degrees_between(node("/Car/Wheel/LeftTarget").local_rotation(), turned), 0.01f);
  // The slide is 0.0013 for each degree of turn: 45 degrees move x by 0.0585, from -0.18 to
  // -0.1215.
  EXPECT_LT(glm::distance(node("/Car/Wheel/LeftTarget").local_position(),
                          Vec3(-0.18f + 45 * 0.0013f, 0, 0)),
            1e-5f);
}

TEST_F(HandsTest, FullLockPutsBothHandsOnTheirFarGripsWithoutPilingUp) {
  car->Steering = -42;  // -357, clamped to -340
  // Several steps at the same steering would push the targets further each frame if a pose were
  // built on the last one instead of the start pose.
  tw.step(3);
  EXPECT_LT(glm::distance(node("/Car/Wheel/RightTarget").position(),
                          node("/Car/Wheel/RightGrip4").position()),
            1e-4f);
  EXPECT_LT(degrees_between(node("/Car/Wheel/RightTarget").rotation(),
                            node("/Car/Wheel/RightGrip4").rotation()),
            0.05f);
  EXPECT_LT(glm::distance(node("/Car/Wheel/LeftTarget").position(),
                          node("/Car/Wheel/LeftGrip2").position()),
            1e-4f);

  // Far right: the left hand goes 40 % of the way to its fifth grip from its turned pose.
  car->Steering = 20;  // wheel at 170
  tw.step();
  // The hand's turn is at its limit of 60 here, so the slide is 0.078 and the blend begins at a
  // local x of -0.102.
  const Vec3 turned = start_world("LeftTarget", {60 * 0.0013f, 0, 0});
  const Vec3 expected = glm::mix(turned, node("/Car/Wheel/LeftGrip5").position(), 0.4f);
  EXPECT_LT(glm::distance(node("/Car/Wheel/LeftTarget").position(), expected), 1e-4f);

  // Back to straight: each frame starts again from the start poses.
  car->Steering = 0;
  tw.step();
  EXPECT_LT(
      glm::distance(node("/Car/Wheel/RightTarget").position(), start_world("RightTarget", {})),
      1e-5f);
  EXPECT_LT(glm::distance(node("/Car/Wheel/LeftTarget").position(), start_world("LeftTarget", {})),
            1e-5f);
}

TEST_F(HandsTest, WithoutACarTheHandsStayPut) {
  // Steering well off centre first makes a reset to the start poses visible, which a straight
  // wheel would hide.
  car->Steering = 20;  // the hands and the wheel turned
  tw.step();
  tw->destroy(car);
  // This step lets the hands run once without the car before the poses are recorded.
  tw.step();
  const Vec3 left = node("/Car/Wheel/LeftTarget").position();
  const Vec3 right = node("/Car/Wheel/RightTarget").position();
  const Quat wheel = node("/Car/Wheel").local_rotation();
  // With steering at 20 the car would have given 170, so an untouched 123 shows that no value was
  // copied.
  driver->steerangle = 123;  // what a car would have set: nothing reads it now
  tw.step(2);
  EXPECT_EQ(node("/Car/Wheel/LeftTarget").position(), left);
  EXPECT_EQ(node("/Car/Wheel/RightTarget").position(), right);
  EXPECT_EQ(node("/Car/Wheel").local_rotation(), wheel);
  EXPECT_FLOAT_EQ(driver->steerangle, 123) << "not taken from a car that is gone";
}

}  // namespace
}  // namespace wh::test
