// Joints: a hinge keeps its anchor and turns about its axis only, within its limits; a joint
// whose connected body goes lets go.
#include <gtest/gtest.h>

#include <cmath>

#include "platform/core/world.hpp"
#include "platform/physics/ball_joint.hpp"
#include "platform/physics/hinge_joint.hpp"
#include "platform/physics/rigid_body.hpp"
#include "scene_text.hpp"
#include "support/test_world.hpp"

namespace wh::test {
namespace {

constexpr float STEP = 0.02f;

// A 2 m plank lying along +x, hinged to the world at its left end about the z axis.
std::string plank(const std::string& joint_more = "") {
  return object("Plank", Vec3(1, 5, 0),
                body(5) + ", " + box(Vec3(2, 0.1f, 0.3f)) +
                    R"(, {"type": "HingeJoint", "anchor": [-1, 0, 0], "axis": [0, 0, 1])" +
                    joint_more + "}");
}

TEST(JointTest, HingedPlankSwingsAboutItsAxisAndKeepsItsAnchor) {
  TestWorld w;
  w.load(scene({plank()}));
  Object* p = w.get("Plank");
  float lowest = 5;
  for (int i = 0; i < 75; ++i) {
    w.step(1, STEP);
    const Vec3 anchor = p->node().transform_point(Vec3(-1, 0, 0));
    ASSERT_NEAR(glm::length(anchor - Vec3(0, 5, 0)), 0, 0.02f) << "step " << i;
    lowest = std::min(lowest, p->node().position().y);
    // It turns about z only: its z axis stays the world's.
    ASSERT_NEAR((p->node().rotation() * Vec3(0, 0, 1)).z, 1, 1e-3f);
  }
  EXPECT_NEAR(lowest, 4, 0.05f) << "it swung down to hang below the hinge";
}

TEST(JointTest, HingeLimitsStopTheSwing) {
  TestWorld w;
  w.load(scene({plank(R"(, "useLimits": true, "limits": {"min": -30, "max": 30})")}));
  w.run_for(2, STEP);
  const Vec3 along = w.get("Plank")->node().rotation() * Vec3(1, 0, 0);
  const float angle = std::asin(std::abs(along.y)) * math::RAD2DEG;
  EXPECT_NEAR(angle, 30, 3) << "it hangs at the limit";
}

TEST(JointTest, ConnectedBodyGoingLetsTheOtherFall) {
  TestWorld w;
  w.load(scene(
      {object("Anchor", Vec3(0, 5, 0),
              body(1, fmt::format(R"("constraints": {})", RigidbodyConstraints::FreezeAll)) + ", " +
                  box(Vec3(0.2f))),
       object("Weight", Vec3(0, 4, 0),
              body(1) + ", " + box(Vec3(0.2f)) +
                  R"(, {"type": "BallJoint", "connectedBody": "Anchor", "anchor": [0, 1, 0]})")}));
  w.run_for(1, STEP);
  EXPECT_NEAR(w.get("Weight")->node().position().y, 4, 0.02f) << "held by the joint";
  EXPECT_TRUE(w.get("Weight")->get_component<BallJoint>()->connected());
  w->destroy(w.get("Anchor"));
  w.run_for(1, STEP);
  EXPECT_LT(w.get("Weight")->node().position().y, 0);
  EXPECT_FALSE(w.get("Weight")->get_component<BallJoint>()->connected());
}

}  // namespace
}  // namespace wh::test
