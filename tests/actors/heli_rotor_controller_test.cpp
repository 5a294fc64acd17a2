/*
 * The tests spin a rotor node loaded with a tilted start rotation and compare its angle with speed
 * times elapsed fixed time. Every test builds its own world from a short JSON scene, advances it
 * by counted fixed steps, then checks both the component's running angle and the node's actual
 * rotation. The count matters because the expected angles follow from the number of steps of 0.02
 * s.
 */
#include "actors/heli_rotor_controller.hpp"

#include <gtest/gtest.h>

#include <string>

#include "support/test_world.hpp"

namespace wh::test {
namespace {

// Runs whole fixed steps and returns how many ran.
int run_steps(TestWorld& w, int steps) {
  int ran = 0;
  while (ran < steps) {
    w->step(Clock::FIXED_DELTA);
    // The clock reports how many fixed steps the call ran, so a call that ran none just makes the
    // loop go round again.
    ran += w->clock().last_fixed_steps();
  }
  return ran;
}

std::string rotor_scene(const std::string& fields) {
  // The caller's fields follow a comma, so at least one must be given or the JSON is broken.
  return R"({"objects": [{"name": "Rotor", "rotation": [10, 20, 30],
    "components": [{"type": "HeliRotorController", )" +
         fields + "}]}]}";
}

float angle_to(const Object& o, Vec3 euler) {
  // Comparing rotations instead of Euler triples makes -90 and 270 count as equal.
  return math::angle_between(o.node().local_rotation(), math::euler_to_quat(euler));
}

TEST(HeliRotorController, SpinsAboutItsAxisKeepingTheOtherAngles) {
  struct Case {
    const char* fields;
    float degree;  // after 50 steps of 0.02 s
    Vec3 euler;
  };
  // Fifty steps of 0.02 s make one second, so a speed of 90 ends at 90. That replaces the start
  // angle of 20 on the y axis and is not added to it. A speed of 400 wraps to 40 and -400 to -40.
  // With reverse the counter still reads 90, and only the node turns the other way.
  const Case cases[] = {
      {R"("RotateAxis": 1, "_rotarSpeed": 90)", 90, {10, 90, 30}},
      {R"("RotateAxis": 0, "_rotarSpeed": 45)", 45, {45, 20, 30}},
      {R"("RotateAxis": 2, "_rotarSpeed": 60)", 60, {10, 20, 60}},
      {R"("RotateAxis": 1, "_rotarSpeed": 90, "reverse": true)", 90, {10, -90, 30}},
      {R"("RotateAxis": 1, "_rotarSpeed": -90)", -90, {10, -90, 30}},
      {R"("RotateAxis": 1, "_rotarSpeed": 400)", 40, {10, 40, 30}},
      {R"("RotateAxis": 1, "_rotarSpeed": -400)", -40, {10, -40, 30}},
  };
  for (const Case& c : cases) {
    TestWorld w;
    w.load(rotor_scene(c.fields));
    Object* rotor = w.get("Rotor");
    auto* spin = rotor->get_component<HeliRotorController>();
    ASSERT_EQ(run_steps(w, 50), 50);
    EXPECT_NEAR(spin->OriginalRotate.x, 10, 1e-3f);
    EXPECT_NEAR(spin->rotateDegree, c.degree, 0.05f) << c.fields;
    EXPECT_LT(angle_to(*rotor, c.euler), 0.1f) << c.fields;
  }
}

TEST(HeliRotorController, ZeroSpeedHoldsTheCurrentAngle) {
  TestWorld w;
  w.load(rotor_scene(R"("RotateAxis": 1, "_rotarSpeed": 90)"));
  Object* rotor = w.get("Rotor");
  auto* spin = rotor->get_component<HeliRotorController>();
  run_steps(w, 25);
  spin->_rotarSpeed = 0;
  const float held = spin->rotateDegree;
  run_steps(w, 25);
  EXPECT_FLOAT_EQ(spin->rotateDegree, held);
  EXPECT_LT(angle_to(*rotor, {10, held, 30}), 0.1f);
}

TEST(HeliRotorController, KeepsItsAngleWithinAFullTurn) {
  TestWorld w;
  w.load(rotor_scene(R"("RotateAxis": 2, "_rotarSpeed": 3000)"));
  auto* spin = w.get("Rotor")->get_component<HeliRotorController>();
  // Each step adds 60 degrees, so six make a full turn and the wrap is crossed many times.
  for (int i = 0; i < 200; ++i) {
    run_steps(w, 1);
    ASSERT_GT(spin->rotateDegree, -360);
    ASSERT_LT(spin->rotateDegree, 360);
  }
}

TEST(HeliRotorController, RefusesAnAxisOutsideXYZ) {
  TestWorld w;
  EXPECT_NE(w.load_error(rotor_scene(R"("RotateAxis": 3)")).find("RotateAxis"), std::string::npos);
}

}  // namespace
}  // namespace wh::test
