// The animal figures of the hunts and the zoo: each stands on the ground,
// takes a dart in its trunk, walks, runs and eats with its limbs, and the die
// pose lays the whole figure down.
#include <gtest/gtest.h>

#include "platform/anim/animator.hpp"
#include "platform/core/world.hpp"
#include "platform/physics/collider.hpp"
#include "platform/physics/physics.hpp"
#include "support/scene_json.hpp"
#include "support/test_world.hpp"

namespace wh::test {
namespace {

// Each name is loaded as a template of its own, so a new entry must have a Body with FrontLeftLeg,
// Head and Tail under it to pass.
const char* const ANIMALS[] = {"Deer",    "Rhino", "Lion", "Lioness", "ElephantCalf",
                               "Giraffe", "Zebra", "Bear", "Goat"};

// Recurses through the children and keeps the smallest world height of the nodes' origins; mesh
// extents do not count.
float lowest_point(const Object& o) {
  float low = o.node().position().y;
  for (const Object* c : o.children()) low = std::min(low, lowest_point(*c));
  return low;
}

TEST(AnimalFigures, StandTakeADartMoveTheirLimbsAndLieDownWhenTheyFall) {
  for (const char* name : ANIMALS) {
    SCOPED_TRACE(name);
    TestWorld tw;
    json animal = object("Animal");
    animal["template"] = name;
    tw.load(json{{"objects", {animal}}}.dump());
    tw.step(2);
    Object* a = tw.get("Animal");
    Object* body = a->find_child("Body");
    ASSERT_NE(body, nullptr);
    Object* leg = body->find_child("FrontLeftLeg");
    ASSERT_NE(leg, nullptr);
    ASSERT_NE(body->find_child("Head"), nullptr);
    ASSERT_NE(body->find_child("Tail"), nullptr);
    EXPECT_NEAR(lowest_point(*leg), 0, 0.12f) << "hooves on the ground";

    const float height = body->node().position().y;
    // The ray covers x from -20 to 20 at the trunk's height. The collider it meets must belong to
    // the animal's root object, not to a child such as Body.
    auto hit = tw->system<Physics>().raycast({-20, height, 0}, {1, 0, 0}, 40);
    ASSERT_TRUE(hit.has_value()) << "a dart from the side meets the trunk";
    EXPECT_EQ(&hit->collider->object(), a);

    Animator& anim = *a->get_component<Animator>();
    anim.set_bool("Walk", true);
    // Read before the next step, so it is still the standing pose that the swing is measured
    // against.
    const Quat rest = leg->node().local_rotation();
    float swing = 0;
    for (int i = 0; i < 60; ++i) {
      tw.step();
      // The largest angle is kept, because a swinging leg may be passing its rest pose in the last
      // frame.
      swing = std::max(swing, glm::angle(leg->node().local_rotation() * glm::inverse(rest)));
    }
    EXPECT_GT(swing, glm::radians(10.0f)) << "the legs swing in the walk";

    // Walk stays set, so the die pose has to win over it.
    anim.set_bool("Die", true);
    tw.run_for(2.5f);
    // The height of the turned up axis is the cosine of the tilt: below 0.2 means more than about
    // 78 degrees from upright, to either side.
    const Vec3 up = body->node().rotation() * Vec3(0, 1, 0);
    EXPECT_LT(std::abs(up.y), 0.2f) << "lying on its side";
    EXPECT_LT(body->node().position().y, height);
  }
}

}  // namespace
}  // namespace wh::test
