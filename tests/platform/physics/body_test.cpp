// Rigid bodies: falling, frozen axes, velocities, kinematic motion, the centre of mass,
// sleeping, and the guard against runaway values.
#include <gtest/gtest.h>

#include <cmath>

#include "platform/core/log.hpp"
#include "platform/physics/box_collider.hpp"
#include "platform/physics/collider.hpp"
#include "platform/physics/physics.hpp"
#include "platform/physics/rigid_body.hpp"
#include "platform/physics/wheel_collider.hpp"
#include "scene_text.hpp"
#include "support/test_world.hpp"

namespace wh::test {
namespace {

// The tests load a scene from text, step it one frame of this length at a time, write to a body's
// fields or node between steps, and then compare the node's pose with hand-worked figures. Because
// a frame is one fixed step, times follow from step counts: 50 steps are 1 s and 25 are 0.5 s.
// Changing this value alters the distances that tests with a fixed step count expect.
constexpr float STEP = 0.02f;  // one fixed step per frame

// Gives null both for a missing object and for an object without a RigidBody. The tests use the
// result directly, so the name must belong to an object that has a body in the loaded scene.
RigidBody* body_of(TestWorld& w, const char* name) {
  Object* o = w.get(name);
  return o ? o->get_component<RigidBody>() : nullptr;
}

TEST(RigidBodyTest, FallsAboutFourPointNineMetresInTheFirstSecond) {
  TestWorld w;
  w.load(scene({object("Ball", Vec3(0, 100, 0), body(2) + ", " + box(Vec3(1)))}));
  w.step(50, STEP);
  const Object* ball = w.get("Ball");
  // The exact fall is 9.81 / 2 = 4.905 m, but a stepper that updates velocity before position gets
  // 9.81 * 0.02² * (1 + ... + 50) = 5.00 m. The tolerance of 0.15 admits both.
  EXPECT_NEAR(100 - ball->node().position().y, 4.9f, 0.15f);
  EXPECT_NEAR(body_of(w, "Ball")->velocity.y, -9.81f, 0.05f);
  EXPECT_NEAR(ball->node().position().x, 0, 1e-5f);
}

// One row of the table below: the constraint flags, the push, and the outcome per axis. A 0 in
// held_axes means the axis is free, and it is then expected to move only if the impulse has a
// component along it.
struct FreezeCase {
  const char* name;
  int constraints;
  Vec3 impulse, torque;
  Vec3 held_axes;   // 1 where the position must not change
  Vec3 held_turns;  // 1 where the rotation about that world axis must not change
};

class FreezeTest : public ::testing::TestWithParam<FreezeCase> {};

TEST_P(FreezeTest, FrozenAxesHoldUnderAPush) {
  const FreezeCase& c = GetParam();
  TestWorld w;
  // Gravity is off so that the impulse and torque are the only causes of motion; otherwise a free
  // y axis would drift in every case.
  w.load(scene(
      {object("Crate", Vec3(0, 5, 0),
              body(10, fmt::format(R"("useGravity": false, "constraints": {})", c.constraints)) +
                  ", " + box(Vec3(1)))}));
  w.step(1, STEP);
  RigidBody* rb = body_of(w, "Crate");
  rb->AddForce(c.impulse, ForceMode::Impulse);
  rb->AddTorque(c.torque, ForceMode::Impulse);
  w.step(50, STEP);
  const Vec3 moved = rb->node().position() - Vec3(0, 5, 0);
  // Euler angles in radians match turns about the world axes only while the rotation is close to
  // none. That suffices here because each case holds either all three turns or none; a case that
  // froze a single turn and twisted the others would need another measure.
  const Vec3 turned = glm::eulerAngles(rb->node().rotation());
  for (int i = 0; i < 3; ++i) {
    if (c.held_axes[i] > 0) {
      EXPECT_NEAR(moved[i], 0, 1e-4f) << "axis " << i;
    } else if (c.impulse[i] != 0) {
      // Shows that the constraint is no wider than asked. In PositionX, x must stay, z must travel
      // over half a metre, and y, neither held nor pushed, goes unchecked.
      EXPECT_GT(std::abs(moved[i]), 0.5f) << "axis " << i;
    }
    if (c.held_turns[i] > 0) {
      EXPECT_NEAR(turned[i], 0, 1e-4f) << "turn " << i;
    }
  }
}

// The last argument makes each row's name part of the test's name, so names must be unique and
// hold only letters, digits and underscores, as GoogleTest requires.
INSTANTIATE_TEST_SUITE_P(
    Cases, FreezeTest,
    ::testing::Values(
        FreezeCase{"PositionX",
                   RigidbodyConstraints::FreezePositionX,
                   {20, 0, 20},
                   {},
                   {1, 0, 0},
                   {0, 0, 0}},
        FreezeCase{"PositionYZ",
                   RigidbodyConstraints::FreezePositionY | RigidbodyConstraints::FreezePositionZ,
                   {20, 20, 20},
                   {},
                   {0, 1, 1},
                   {0, 0, 0}},
        FreezeCase{"Rotation",
                   RigidbodyConstraints::FreezeRotation,
                   {20, 0, 0},
                   {5, 5, 5},
                   {0, 0, 0},
                   {1, 1, 1}},
        FreezeCase{
            "All", RigidbodyConstraints::FreezeAll, {20, 20, 20}, {5, 5, 5}, {1, 1, 1}, {1, 1, 1}}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(RigidBodyTest, FrozenBodyHoldsWhenHitAndUnderGravity) {
  TestWorld w;
  // There is no ground, so only the constraints keep the post up; unfrozen, it would drop about
  // 4.9 m in the second. The ball's front face starts at x = -2.75 and reaches the post's near
  // face at -0.5 after 2.25 m, or about 0.23 s, which leaves plenty of time for the hit to show.
  w.load(
      scene({object("Post", Vec3(0, 3, 0),
                    body(50, fmt::format(R"("constraints": {})", RigidbodyConstraints::FreezeAll)) +
                        ", " + box(Vec3(1))),
             object("Ball", Vec3(-3, 3, 0),
                    body(200, R"("useGravity": false, "velocity": [10, 0, 0])") + ", " +
                        box(Vec3(0.5f)))}));
  w.run_for(1, STEP);
  EXPECT_NEAR(glm::length(w.get("Post")->node().position() - Vec3(0, 3, 0)), 0, 1e-4f);
  EXPECT_LT(w.get("Ball")->node().position().x, -0.5f) << "the ball bounced off the post";
}

TEST(RigidBodyTest, WrittenVelocityMovesTheBodyAndReadsBack) {
  TestWorld w;
  w.load(scene(
      {object("Puck", Vec3(0, 1, 0), body(1, R"("useGravity": false)") + ", " + box(Vec3(1)))}));
  w.step(1, STEP);
  RigidBody* rb = body_of(w, "Puck");
  // The field is written between steps and picked up by the next one: 50 steps at 3 m/s give x =
  // 3, and at -1 m/s give z = -1.
  rb->velocity = Vec3(3, 0, -1);
  w.step(50, STEP);
  EXPECT_NEAR(rb->node().position().x, 3, 0.02f);
  EXPECT_NEAR(rb->node().position().z, -1, 0.02f);
  EXPECT_NEAR(rb->velocity.x, 3, 1e-3f);
  EXPECT_NEAR(rb->velocity.z, -1, 1e-3f);
}

TEST(RigidBodyTest, MovingTheNodeTeleportsADynamicBody) {
  TestWorld w;
  w.load(scene({ground(), object("Crate", Vec3(0, 0.5f, 0), body(5) + ", " + box(Vec3(1)))}));
  w.step(10, STEP);
  Object* crate = w.get("Crate");
  crate->node().set_position(Vec3(20, 0.5f, 0));
  w.step(10, STEP);
  EXPECT_NEAR(crate->node().position().x, 20, 1e-3f);
  // Ten steps of free fall would lower the crate by about 0.2 m, so the 0.02 tolerance also shows
  // that it rests on the ground at its new place.
  EXPECT_NEAR(crate->node().position().y, 0.5f, 0.02f);
}

TEST(RigidBodyTest, KinematicBodyFollowsItsNodeAndPushesDynamicBodies) {
  TestWorld w;
  w.load(scene(
      {ground(),
       object("Pusher", Vec3(-3, 0.5f, 0), body(1, R"("isKinematic": true)") + ", " + box(Vec3(1))),
       object("Crate", Vec3(0, 0.5f, 0), body(5) + ", " + box(Vec3(1)))}));
  Object* pusher = w.get("Pusher");
  for (int i = 0; i < 100; ++i) {
    // The node is moved before each step so that the step sees the new pose: 100 moves of 0.05 m
    // carry the pusher from x = -3 to 2.
    pusher->node().translate(Vec3(0.05f, 0, 0));
    w.step(1, STEP);
  }
  EXPECT_NEAR(pusher->node().position().x, 2, 1e-4f) << "the kinematic body stays on its node";
  // With both boxes 1 m wide, a pusher at x = 2 touches a crate centred at 3; 2.5 leaves a margin.
  EXPECT_GT(w.get("Crate")->node().position().x, 2.5f) << "the crate was pushed ahead";
  // Nobody writes this velocity. It comes from the node's motion, 0.05 m per 0.02 s step = 2.5
  // m/s.
  EXPECT_NEAR(body_of(w, "Pusher")->velocity.x, 2.5f, 0.1f);
}

TEST(RigidBodyTest, SwitchingKinematicOffLetsTheBodyFall) {
  TestWorld w;
  w.load(scene(
      {object("Lift", Vec3(0, 10, 0), body(1, R"("isKinematic": true)") + ", " + box(Vec3(1)))}));
  w.step(25, STEP);
  EXPECT_NEAR(w.get("Lift")->node().position().y, 10, 1e-5f);
  body_of(w, "Lift")->isKinematic = false;
  w.step(25, STEP);
  // Half a second of free fall is about 1.2 m, which takes the lift from 10 to roughly 8.8.
  EXPECT_LT(w.get("Lift")->node().position().y, 9);
}

TEST(RigidBodyTest, CentreOfMassDecidesWhetherATallBoxTopples) {
  for (bool offset : {false, true}) {
    TestWorld w;
    // The pillar's half width is 0.2 m, so an offset of 0.4 puts the centre of mass 0.2 m outside
    // its base. The empty string keeps the automatic centre, which lies above the middle of the
    // base.
    const std::string com = offset ? R"("centerOfMass": [0.4, 0, 0])" : "";
    w.load(scene({ground(), object("Pillar", Vec3(0, 1, 0),
                                   body(10, com) + ", " + box(Vec3(0.4f, 2, 0.4f)))}));
    w.run_for(3, STEP);
    const Vec3 up = w.get("Pillar")->node().up();
    if (offset)
      EXPECT_LT(up.y, 0.3f) << "with its centre of mass past its edge the pillar falls over";
    else
      EXPECT_GT(up.y, 0.999f) << "balanced, the pillar stands";
  }
}

TEST(RigidBodyTest, AutomaticCentreOfMassIsTheVolumeCentreOfItsColliders) {
  TestWorld w;
  // Two cubes of equal volume at local heights 0 and 2 average to 1, which is 11 in the world with
  // the body at 10. Gravity is off so the body's own height stays put while the centre is changed.
  w.load(scene({object("Dumbbell", Vec3(0, 10, 0), body(1, R"("useGravity": false)"), "",
                       object("A", Vec3(0, 0, 0), box(Vec3(1))) + ", " +
                           object("B", Vec3(0, 2, 0), box(Vec3(1))))}));
  w.step(1, STEP);
  RigidBody* rb = body_of(w, "Dumbbell");
  EXPECT_NEAR(rb->worldCenterOfMass().y, 11, 1e-4f);
  // The value is local to the body, so 2 becomes 12 in the world. Assigning it also ends the
  // automatic calculation, as the flag shows after the next step.
  rb->centerOfMass = Vec3(0, 2, 0);
  w.step(1, STEP);
  EXPECT_FALSE(rb->automaticCenterOfMass);
  EXPECT_NEAR(rb->worldCenterOfMass().y, 12, 1e-4f);
  EXPECT_NEAR(w.get("Dumbbell")->node().position().y, 10, 1e-4f) << "the body did not jump";
}

TEST(RigidBodyTest, RestingBodyFallsAsleepAndWakesWhenPushed) {
  TestWorld w;
  w.load(scene({ground(), object("Crate", Vec3(0, 0.5f, 0), body(5) + ", " + box(Vec3(1)))}));
  w.run_for(4, STEP);
  RigidBody* rb = body_of(w, "Crate");
  EXPECT_TRUE(rb->IsSleeping());
  // Writing the velocity is enough to wake the body; no separate call is made. One step at 2 m/s
  // covers at most 0.04 m, and the 0.01 limit below leaves room for friction.
  rb->velocity = Vec3(2, 0, 0);
  w.step(1, STEP);
  EXPECT_FALSE(rb->IsSleeping());
  EXPECT_GT(rb->node().position().x, 0.01f);
}

TEST(RigidBodyTest, NonFiniteVelocityIsCaughtLoggedOnceAndTheBodyStays) {
  TestWorld w;
  w.load(scene(
      {object("Crate", Vec3(0, 5, 0), body(5, R"("useGravity": false)") + ", " + box(Vec3(1)))}));
  w.step(2, STEP);
  RigidBody* rb = body_of(w, "Crate");
  // The bad value is written afresh before each step, so the guard meets it five times yet may log
  // only once.
  for (int i = 0; i < 5; ++i) {
    rb->velocity = Vec3(std::nanf(""), 0, 0);
    w.step(1, STEP);
  }
  EXPECT_EQ(Log::count("RigidBody on 'Crate'"), 1);
  EXPECT_NEAR(glm::length(rb->node().position() - Vec3(0, 5, 0)), 0, 1e-4f);
  rb->velocity = Vec3(1, 0, 0);
  w.step(10, STEP);
  // Ten steps at 1 m/s make 0.2 m. A guard that simply switched the body off would fail here.
  EXPECT_NEAR(rb->node().position().x, 0.2f, 1e-3f) << "the body moves again afterwards";
}

TEST(RigidBodyTest, RunawayBodyIsResetToItsLastGoodPose) {
  TestWorld w;
  w.load(scene(
      {object("Crate", Vec3(0, 5, 0), body(5, R"("useGravity": false)") + ", " + box(Vec3(1))),
       object("Other", Vec3(10, 5, 0), body(5) + ", " + box(Vec3(1)))}));
  w.step(2, STEP);
  RigidBody* rb = body_of(w, "Crate");
  // Unlike NaN, this speed is finite and fits in a float, so a check for finite values alone would
  // let it through. A single step would carry the body 6e35 m, and the square of such a distance
  // overflows.
  rb->AddForce(Vec3(3e37f, 0, 0), ForceMode::VelocityChange);
  w.step(3, STEP);
  const Vec3 p = rb->node().position();
  EXPECT_TRUE(std::isfinite(p.x) && std::isfinite(p.y) && std::isfinite(p.z));
  EXPECT_NEAR(glm::length(p - Vec3(0, 5, 0)), 0, 1e-3f);
  EXPECT_EQ(glm::length(rb->velocity), 0);
  EXPECT_TRUE(Log::contains(LogLevel::Warning, "reset to its last good pose"));
  EXPECT_LT(w.get("Other")->node().position().y, 5) << "the rest of the world goes on";
}

TEST(RigidBodyTest, SwitchedOffBodyLeavesItsCollidersAsSceneryUntilSwitchedOn) {
  TestWorld w;
  w.load(scene({object("Crate", Vec3(0, 5, 0), body(5) + ", " + box(Vec3(1)))}));
  w.step(5, STEP);
  RigidBody* rb = body_of(w, "Crate");
  rb->set_enabled(false);
  w.step(25, STEP);
  const float y = rb->node().position().y;
  // The first 5 steps drop the crate only about 0.06 m; 25 more under simulation would have taken
  // it below 3.3.
  EXPECT_GT(y, 4.8f) << "no longer simulated";
  const auto hit = w->system<Physics>().raycast(Vec3(0, 20, 0), Vec3(0, -1, 0));
  ASSERT_TRUE(hit.has_value()) << "its collider is still there";
  // The ray comes from above and meets the top face, half the box's height over its centre. With
  // the body off, the hit reports the collider but no rigid body.
  EXPECT_NEAR(hit->point.y, y + 0.5f, 1e-3f);
  EXPECT_EQ(hit->rigidbody(), nullptr);
  rb->set_enabled(true);
  w.step(25, STEP);
  EXPECT_LT(rb->node().position().y, y - 0.5f) << "falls again";
}

TEST(RigidBodyTest, ColliderReparentedUnderABodyMovesWithIt) {
  TestWorld w;
  // The truck's top is at 10.5, exactly where the cage's underside lies, so the cage sits on it
  // before being attached.
  w.load(scene({object("Truck", Vec3(0, 10, 0),
                       body(50, R"("useGravity": false)") + ", " + box(Vec3(2, 1, 4))),
                object("Cage", Vec3(0, 11, 0), box(Vec3(1)))}));
  w.step(2, STEP);
  Object* cage = w.get("Cage");
  cage->set_parent(w.get("Truck"));
  body_of(w, "Truck")->velocity = Vec3(0, 0, 5);
  // 51 steps at 5 m/s come to 5.1 m, inside the 0.15 tolerance around 5.
  w.step(51, STEP);
  EXPECT_NEAR(cage->node().position().z, 5, 0.15f) << "carried along";
  const auto hit = w->system<Physics>().raycast(Vec3(0, 20, 5), Vec3(0, -1, 0));
  ASSERT_TRUE(hit.has_value());
  // The hit names the child's own collider, while rigidbody() gives the body on the parent that
  // carries it.
  EXPECT_EQ(hit->collider->object().name(), "Cage");
  EXPECT_EQ(hit->rigidbody(), body_of(w, "Truck"));
}

TEST(RigidBodyTest, SameSceneRunsTheSameTwice) {
  struct Run {
    uint64_t hash;
    std::vector<Vec3> positions;  // the car, then the crates
  };
  // Each call builds and destroys its own world, so the second run can match only if nothing left
  // over from the first affects it.
  auto run = [] {
    TestWorld w;
    std::vector<std::string> objects = {ground(), car("Car", Vec3(0, 0.6f, 0))};
    // The crates fall in three columns, those in a column 3 m apart in height, and the highest
    // lands well within the 3 s. They pile up on each other, so the result depends on many
    // contacts being solved in the same order.
    for (int i = 0; i < 10; ++i)
      objects.push_back(object("Crate" + std::to_string(i), Vec3(float(i % 3), 3 + float(i), 8),
                               body(2) + ", " + box(Vec3(0.8f))));
    w.load(scene(objects));
    w.step(1, STEP);
    for (const char* name : {"/Car/FL", "/Car/FR", "/Car/RL", "/Car/RR"})
      w.get(name)->get_component<WheelCollider>()->motorTorque = 200;
    w.run_for(3, STEP);
    Run r{w->state_hash(), {w.get("Car")->node().position()}};
    for (int i = 0; i < 10; ++i)
      r.positions.push_back(w.get("Crate" + std::to_string(i))->node().position());
    return r;
  };
  const Run first = run(), second = run();
  // Without this check, two runs in which the car never moved would also agree.
  ASSERT_GT(first.positions[0].z, 1.0f) << "the car drove off";
  // The comparison is exact, with no tolerance: the smallest difference in a float counts as a
  // failure.
  EXPECT_EQ(first.positions, second.positions) << "every body ends in the same place";
  EXPECT_EQ(first.hash, second.hash);
}

}  // namespace
}  // namespace wh::test
