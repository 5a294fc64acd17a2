// A world with a lot of static scenery, near and far (enough that the broadphase reorganises
// its static part once it has settled), and what moves among it: scenery changed by code
// afterwards, and bodies that come to rest, sleep and wake between scenery made before and
// after them.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/core/world.hpp"
#include "platform/physics/box_collider.hpp"
#include "platform/physics/collider.hpp"
#include "platform/physics/physics.hpp"
#include "platform/physics/rigid_body.hpp"
#include "scene_text.hpp"
#include "support/test_world.hpp"

namespace wh::test {
namespace {

constexpr float STEP = 0.02f;
constexpr int PILLARS = 100;     // in each of two fields
constexpr float FAR_X = 5000;    // the second field stands this far away
constexpr float SETTLED = 0.1f;  // seconds for the scenery to settle in the broadphase

// Pillars 1 x 2 x 1 standing on the ground, in rows 10 m apart from z = 20 on.
Vec3 pillar_at(int i, float x0) {
  return {x0 - 45 + 10 * float(i % 10), 1, 20 + 10 * float(i / 10)};
}

std::vector<std::string> scenery() {
  std::vector<std::string> objects = {ground()};
  for (int i = 0; i < PILLARS; ++i) {
    objects.push_back(object("Near" + std::to_string(i), pillar_at(i, 0), box(Vec3(1, 2, 1))));
    objects.push_back(object("Far" + std::to_string(i), pillar_at(i, FAR_X), box(Vec3(1, 2, 1))));
  }
  return objects;
}

std::string hit_name(TestWorld& w, Vec3 from) {
  const auto hit = w->system<Physics>().raycast(from, Vec3(0, -1, 0), 100);
  return hit && hit->collider ? hit->collider->object().name() : "nothing";
}

Object* make_box(TestWorld& w, const std::string& name, Vec3 at, Vec3 size, float mass) {
  Object* o = w->create_object(name);
  o->node().set_position(at);
  o->add_component<BoxCollider>()->size = size;
  if (mass > 0) o->add_component<RigidBody>()->mass = mass;
  return o;
}

TEST(Scenery, EveryPieceIsFoundWhereItStandsOnceSettled) {
  TestWorld w;
  w.load(scene(scenery()));
  w.run_for(SETTLED, STEP);
  for (int i = 0; i < PILLARS; ++i) {
    const std::string n = std::to_string(i);
    EXPECT_EQ(hit_name(w, pillar_at(i, 0) + Vec3(0, 10, 0)), "Near" + n);
    EXPECT_EQ(hit_name(w, pillar_at(i, FAR_X) + Vec3(0, 10, 0)), "Far" + n);
  }
  EXPECT_EQ(hit_name(w, pillar_at(0, 0) + Vec3(5, 10, 0)), "Ground") << "between the pillars";
}

// A static block floats at (0, 3, 0), 2 x 1 x 2; after the scenery settled, code changes it
// and a crate is dropped at each of two spots: where the block was, and (0, 8, 10).
TEST(Scenery, BlockChangedByCodeAfterSettlingIsMetWhereItIsNow) {
  struct Case {
    const char* name;
    void (*change)(TestWorld&, Object& block);
    float rest_at_origin;  // the crate's height at rest there
    float rest_aside;
  };
  const Case cases[] = {
      {"moved by code",
       [](TestWorld&, Object& b) {
         b.node().set_position({0, 3, 10});
       },
       0.5f, 4.0f},
      {"given a body", [](TestWorld&, Object& b) { b.add_component<RigidBody>()->mass = 20; }, 1.5f,
       0.5f},
      {"destroyed", [](TestWorld& w, Object& b) { w->destroy(&b); }, 0.5f, 0.5f},
      {"collider switched off",
       [](TestWorld&, Object& b) { b.get_component<BoxCollider>()->set_enabled(false); }, 0.5f,
       0.5f},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    TestWorld w;
    std::vector<std::string> objects = scenery();
    objects.push_back(object("Block", Vec3(0, 3, 0), box(Vec3(2, 1, 2))));
    w.load(scene(objects));
    w.run_for(SETTLED, STEP);
    ASSERT_EQ(hit_name(w, Vec3(0, 10, 0)), "Block");
    c.change(w, *w.get("Block"));
    w.run_for(2, STEP);  // a block with a body has landed by now
    Object* here = make_box(w, "Here", Vec3(0, 8, 0), Vec3(1), 2);
    Object* aside = make_box(w, "Aside", Vec3(0, 8, 10), Vec3(1), 2);
    w.run_for(3, STEP);
    EXPECT_NEAR(here->node().position().y, c.rest_at_origin, 0.05f);
    EXPECT_NEAR(aside->node().position().y, c.rest_aside, 0.05f);
  }
}

// Bodies stand in the world's object list between scenery made before and after them: each
// comes to rest on what is under it, a stack of two sleeps as one, and a push wakes the one
// pushed and the one it carries but not a crate elsewhere.
TEST(Scenery, BodiesBetweenOldAndNewSceneryRestSleepAndWake) {
  TestWorld w;
  w.load(scene(scenery()));
  w.run_for(SETTLED, STEP);
  Object* low = make_box(w, "Low", Vec3(0, 0.6f, 0), Vec3(1), 5);
  make_box(w, "Shelf", Vec3(10, 2.5f, 0), Vec3(2, 1, 2), 0);
  Object* high = make_box(w, "High", Vec3(0, 1.7f, 0), Vec3(1), 5);
  Object* alone = make_box(w, "Alone", Vec3(10, 3.6f, 0), Vec3(1), 5);
  for (int i = 0; i < 70; ++i)  // enough new scenery to be reorganised again
    make_box(w, "Late" + std::to_string(i), Vec3(-60 + float(i), 0.5f, -30), Vec3(0.5f), 0);
  w.run_for(4, STEP);
  EXPECT_NEAR(low->node().position().y, 0.5f, 0.02f);
  EXPECT_NEAR(high->node().position().y, 1.5f, 0.03f);
  EXPECT_NEAR(alone->node().position().y, 3.5f, 0.02f) << "on the shelf";
  auto* rb_low = low->get_component<RigidBody>();
  auto* rb_high = high->get_component<RigidBody>();
  auto* rb_alone = alone->get_component<RigidBody>();
  EXPECT_TRUE(rb_low->IsSleeping());
  EXPECT_TRUE(rb_high->IsSleeping());
  EXPECT_TRUE(rb_alone->IsSleeping());
  rb_low->velocity = Vec3(0, 0, 1);
  w.step(2, STEP);
  EXPECT_FALSE(rb_low->IsSleeping());
  EXPECT_FALSE(rb_high->IsSleeping()) << "carried by the one pushed";
  EXPECT_TRUE(rb_alone->IsSleeping());
  EXPECT_EQ(hit_name(w, Vec3(-60, 10, -30)), "Late0");
  EXPECT_EQ(hit_name(w, Vec3(9, 10, 0)), "Shelf");
}

}  // namespace
}  // namespace wh::test
