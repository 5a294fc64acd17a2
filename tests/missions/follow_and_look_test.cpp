// The look-at turn and the follower that walks after the player.
#include <gtest/gtest.h>

#include <cmath>

#include "missions/emove.hpp"
#include "missions/look_at.hpp"
#include "support/scene_json.hpp"
#include "support/test_world.hpp"

namespace wh::test {
namespace {

// The angle in degrees of the turn from one rotation to the other. A quaternion and its negative
// are the same rotation, hence the absolute value; the cap at 1 keeps rounding from making acos
// return NaN. A dot product of 0.7071 gives 90 degrees.
float angle_between(Quat a, Quat b) {
  return glm::degrees(2.0f * std::acos(std::min(1.0f, std::abs(glm::dot(a, b)))));
}

TEST(LookAt, TurnsNoFasterThanTheTimeSinceTheStartAllowsThenFollowsTheTarget) {
  TestWorld w;
  w.load(json{{"objects",
               {object("Cam", {{{"type", "LookAt"}, {"Target", "Target"}, {"m_Speed", 10}}}),
                placed(object("Target"), {10, 0, 0})}}}
             .dump());
  Object* cam = w.get("Cam");
  const Quat want = math::look_rotation({1, 0, 0});
  float before = angle_between(cam->node().rotation(), want);
  // Gathered over all frames and checked once, so a breach is reported a single time.
  bool turned_slowly = true;
  for (int i = 0; i < 60; ++i) {
    w.step();
    const float now = angle_between(cam->node().rotation(), want);
    // The most degrees this frame may turn: the time so far times m_Speed, so 1 degree at 0.1
    // seconds and 5 at 0.5. The bounds of 60 frames add up to about 305 degrees, ample for the
    // first quarter turn.
    const float bound = float(w->clock().time()) * 10;
    turned_slowly = turned_slowly && before - now <= bound + 1e-3f;
    before = now;
  }
  EXPECT_TRUE(turned_slowly);
  EXPECT_LT(before, 0.05f) << "a second in, the bound is 10 degrees a frame";
  // Behind it now: at 10 degrees a frame, half a turn takes 18 frames.
  w.get("Target")->node().set_position({0, 0, -10});
  w.step(20);
  EXPECT_LT(angle_between(cam->node().rotation(), math::look_rotation({0, 0, -1})), 0.05f);
}

TEST(emove, WalksAfterThePlayerAndStandsFacingItWithinFiveMetres) {
  struct Case {
    float start_distance;
    // The distance still left to the player, not the distance walked: from 12 m the follower
    // covers 5 m in a second, and from 4 m it stays put.
    float expected_after_1s;
  };
  for (const Case c : {Case{12, 7}, Case{4, 4}}) {
    SCOPED_TRACE(c.start_distance);
    TestWorld w;
    json follower = placed(
        object("Follower", {{{"type", "CharacterController"}, {"radius", 0.3}, {"height", 1.8}},
                            {{"type", "emove"}, {"Player", "Player"}}}),
        {0, 1, 0});
    w.load(
        json{{"objects", {follower, placed(object("Player"), {c.start_distance, 1, 0})}}}.dump());
    w.step();
    w.run_for(1);
    Object* f = w.get("Follower");
    // The follower starts at x = 0 and the player stands still, so x is the distance walked: 12 -
    // 7 = 5.
    EXPECT_NEAR(f->node().position().x, c.start_distance - c.expected_after_1s, 0.15f);
    EXPECT_GT(f->node().forward().x, 0.999f);
    // Only the far case still has a way to go: 2 m more, from x = 5 to x = 7.
    if (c.start_distance > 5) {
      w.run_for(2);
      EXPECT_NEAR(f->node().position().x, c.start_distance - 5, 0.15f) << "stops at 5 m";
    }
  }
}

}  // namespace
}  // namespace wh::test
