// The character controller: standing, sliding along walls, steps, slopes and its measured
// velocity.
#include <gtest/gtest.h>

#include <cmath>

#include "platform/core/world.hpp"
#include "platform/physics/character_controller.hpp"
#include "platform/physics/physics.hpp"
#include "scene_text.hpp"
#include "support/test_world.hpp"

namespace wh {

// Walks its controller at a set velocity every frame, with gravity, as a motor does.
class Walker : public Component {
  WH_COMPONENT(Walker)
 public:
  Vec3 speed{0.0f};
  float fall = 0;
  void update() override {
    // Not checked for null, so a Walker needs a CharacterController on its own object; character()
    // writes both into the hero.
    auto* cc = get_component<CharacterController>();
    const float dt = time().delta_time();
    // isGrounded still tells how the previous frame's Move ended. On the ground a steady 2 m/s
    // downward keeps pressing the capsule to the floor, about 0.033 m a frame at 60 Hz; in the air
    // the speed grows by 9.81 m/s each second, up to 40.
    fall = cc->isGrounded ? 2.0f : std::min(fall + 9.81f * dt, 40.0f);
    // Move takes a displacement, so the speed is scaled by dt. Walking and falling go into one
    // call.
    cc->Move((speed + Vec3(0, -fall, 0)) * dt);
  }
};
WH_REGISTER_COMPONENT(Walker)

namespace test {
namespace {

constexpr float FRAME = 1.0f / 60;

// A character 2 m tall with radius 0.4, its origin at its feet.
std::string character(Vec3 at, float step = 0.3f) {
  // The doubled braces are fmt escapes for single ones in the JSON. With height 2, the centre at y
  // = 1 puts the capsule's bottom at the origin.
  return object("Hero", at,
                fmt::format(R"({{"type": "CharacterController", "radius": 0.4, "height": 2,
                                "center": [0, 1, 0], "stepOffset": {}}}, {{"type": "Walker"}})",
                            step),
                R"("tag": "Player")");
}

struct Character : ::testing::Test {
  TestWorld w;
  Object* hero = nullptr;
  CharacterController* cc = nullptr;
  Walker* walker = nullptr;
  // Must run before a test uses hero, cc or walker, which are null until then. By default the hero
  // starts 0.1 m above the floor, so tests let it settle before they set a speed.
  void load(std::vector<std::string> objects, Vec3 at = Vec3(0, 0.1f, 0), float step = 0.3f) {
    objects.push_back(character(at, step));
    w.load(scene(objects));
    hero = w.get("Hero");
    cc = hero->get_component<CharacterController>();
    walker = hero->get_component<Walker>();
  }
  Vec3 feet() const { return hero->node().position(); }
};

TEST_F(Character, StandsGroundedOnTheFloor) {
  load({ground()}, Vec3(0, 1, 0));
  // A fall of 1 m takes about 0.45 s, which leaves half a second at rest.
  w.run_for(1, FRAME);
  EXPECT_TRUE(cc->isGrounded);
  EXPECT_TRUE(cc->collisionFlags & CollisionFlags::Below);
  EXPECT_NEAR(feet().y, 0, cc->skinWidth + 0.01f) << "it fell onto the floor and rests there";
  // Walker still asks for 2 m/s downward here, so this holds only if velocity is measured from the
  // movement achieved, not the one requested.
  EXPECT_NEAR(glm::length(cc->velocity), 0, 0.01f) << "resting, it does not move";
}

TEST_F(Character, IsNotGroundedInTheAir) {
  load({ground()}, Vec3(0, 10, 0));
  // After half a second it falls at about 4.9 m/s and has dropped little more than 1 m of the 10.
  w.run_for(0.5f, FRAME);
  EXPECT_FALSE(cc->isGrounded);
  EXPECT_LT(cc->velocity.y, -3) << "it falls";
}

TEST_F(Character, VelocityIsTheDisplacementOverTheFrameTime) {
  load({ground()});
  w.run_for(0.5f, FRAME);
  walker->speed = Vec3(3, 0, 0);
  w.run_for(1, FRAME);
  EXPECT_NEAR(cc->velocity.x, 3, 0.01f);
  EXPECT_NEAR(cc->velocity.y, 0, 0.05f);
  EXPECT_NEAR(feet().x, 3, 0.1f);
}

TEST_F(Character, SlidesAlongAWallItWalksIntoAtFortyFiveDegreesAndCannotPass) {
  // A wall whose face is the plane x = 2.
  load({ground(), object("Wall", Vec3(2.5f, 2, 0), box(Vec3(1, 4, 40)))});
  w.run_for(0.3f, FRAME);
  walker->speed = Vec3(3, 0, 3);
  float furthest = 0;
  // 180 frames are 3 s. Stepping one at a time catches a brief push into the wall that the final
  // position would hide.
  for (int i = 0; i < 180; ++i) {
    w.step(1, FRAME);
    furthest = std::max(furthest, feet().x);
  }
  // The feet are on the capsule's axis, so they stop one radius before the face, at x = 1.6.
  EXPECT_LE(furthest, 2 - 0.4f + 0.005f) << "the capsule never enters the wall";
  EXPECT_GT(furthest, 2 - 0.4f - 0.05f) << "it walks right up to it";
  // About 0.4 s to reach the wall, then the z part carries on at 3 m/s.
  EXPECT_GT(feet().z, 7);
  EXPECT_TRUE(cc->collisionFlags & CollisionFlags::Sides);
  EXPECT_TRUE(cc->isGrounded);
}

struct StepCase {
  float height;
  bool climbs;
};

class CharacterStep : public Character, public ::testing::WithParamInterface<StepCase> {};

TEST_P(CharacterStep, ClimbsStepsUpToItsStepOffset) {
  const StepCase c = GetParam();
  // A step whose edge is at z = 2.
  load({ground(), object("Step", Vec3(0, c.height / 2, 7), box(Vec3(10, c.height, 10)))});
  w.run_for(0.3f, FRAME);
  walker->speed = Vec3(0, 0, 2);
  // At 2 m/s this is 5 m of walking. The capsule meets the edge after about 0.8 s, and the top
  // runs on to z = 12, so a climber is still on it at the end.
  w.run_for(2.5f, FRAME);
  if (c.climbs) {
    EXPECT_NEAR(feet().y, c.height, cc->skinWidth + 0.01f);
    EXPECT_GT(feet().z, 3);
    EXPECT_TRUE(cc->isGrounded);
  } else {
    EXPECT_LT(feet().y, 0.05f);
    // A blocked capsule stops with its axis one radius before the edge, at z = 1.6.
    EXPECT_LT(feet().z, 2 - 0.4f + 0.01f);
  }
}

INSTANTIATE_TEST_SUITE_P(Heights, CharacterStep,
                         ::testing::Values(StepCase{0.2f, true}, StepCase{0.29f, true},
                                           StepCase{0.5f, false}));

struct SlopeCase {
  float degrees;
  bool climbs;
};

class CharacterSlope : public Character, public ::testing::WithParamInterface<SlopeCase> {};

TEST_P(CharacterSlope, WalksUpSlopesWithinItsSlopeLimitOnly) {
  // character() sets no slope limit, so the controller's default applies; the two cases require it
  // to lie between 30 and 60 degrees.
  const SlopeCase c = GetParam();
  // A ramp rising along +z from z = 2, tilted about x.
  const float a = c.degrees * math::DEG2RAD;
  // Puts the upper near edge of the 10 m long, 1 m thick box at y = 0, z = 2, so the ramp starts
  // flush with the floor. For 30 degrees the centre is at about y = 2.07, z = 6.58.
  const Vec3 centre(0, std::sin(a) * 5 - std::cos(a) * 0.5f,
                    2 + std::cos(a) * 5 + std::sin(a) * 0.5f);
  // The negative angle raises the far end. The step offset is 0.1 here, not 0.3, which leaves less
  // room for stepping up the ramp.
  load({ground(), object("Ramp", centre, box(Vec3(10, 1, 10)),
                         fmt::format(R"("rotation": [{}, 0, 0])", -c.degrees))},
       Vec3(0, 0.1f, 0), 0.1f);
  w.run_for(0.3f, FRAME);
  walker->speed = Vec3(0, 0, 2);
  // Unhindered this is 6 m, some 4 m of it past the ramp's foot, where 30 degrees would give about
  // 2.3 m of height.
  w.run_for(3, FRAME);
  if (c.climbs)
    EXPECT_GT(feet().y, 1.0f) << "it walked up the ramp";
  else
    EXPECT_LT(feet().y, 0.3f) << "the ramp is too steep";
}

INSTANTIATE_TEST_SUITE_P(Angles, CharacterSlope,
                         ::testing::Values(SlopeCase{30, true}, SlopeCase{60, false}));

TEST_F(Character, TeleportedNodeMovesTheCapsule) {
  load({ground(), object("Wall", Vec3(20, 2, 0), box(Vec3(1, 4, 4)))});
  w.run_for(0.3f, FRAME);
  // This bypasses Move. Had the capsule stayed behind, the walk would end near x = 3 instead of at
  // the wall's face at 19.5.
  hero->node().set_position(Vec3(18, 0, 0));
  walker->speed = Vec3(3, 0, 0);
  w.run_for(1, FRAME);
  EXPECT_NEAR(feet().x, 19.5f - 0.4f, 0.03f) << "it walks from where it was put, into the wall";
}

TEST_F(Character, TriggersSeeTheController) {
  load({ground(), object("Water", Vec3(0, 0.5f, 4), box(Vec3(4, 1, 2), R"("isTrigger": true)"))});
  w.run_for(0.3f, FRAME);
  walker->speed = Vec3(0, 0, 3);
  // The zone spans z = 3 to 5. After 3 m of walking the capsule's axis is at its near face, with
  // the front already inside.
  w.run_for(1, FRAME);
  EXPECT_EQ(w->system<Physics>().trigger_overlap_count(), 1u) << "walking through";
  // Brings the feet to about z = 6.6, so the capsule's back, at 6.2, is clear of the zone.
  w.run_for(1.2f, FRAME);
  EXPECT_EQ(w->system<Physics>().trigger_overlap_count(), 0u) << "walked out";
  walker->speed = Vec3(0, 0, -3);
  // Walks 1.8 m back, to about z = 4.8. The count follows the present overlaps, so it rises to one
  // again.
  w.run_for(0.6f, FRAME);
  EXPECT_EQ(w->system<Physics>().trigger_overlap_count(), 1u) << "back inside";
}

}  // namespace
}  // namespace test
}  // namespace wh
