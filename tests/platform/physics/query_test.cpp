// Ray and sphere casts: the nearest hit, layer masks, triggers only on request.
#include <gtest/gtest.h>

#include "platform/core/world.hpp"
#include "platform/physics/collider.hpp"
#include "platform/physics/physics.hpp"
#include "platform/physics/rigid_body.hpp"
#include "scene_text.hpp"
#include "support/test_world.hpp"

namespace wh::test {
namespace {

// Seconds per step. The Casts tests step at least once after loading, and again after moving a
// node, before they cast.
constexpr float STEP = 0.02f;

struct Casts : ::testing::Test {
  TestWorld w;
  Physics& physics() { return w->system<Physics>(); }
  // Gives "nothing" both for no hit and for a hit without a collider, so one string comparison
  // covers either. Once a test has asserted a real name, it may dereference the optional.
  std::string hit_name(const std::optional<RaycastHit>& hit) {
    return hit && hit->collider ? hit->collider->object().name() : "nothing";
  }
};

TEST_F(Casts, RayReturnsTheNearerOfTwoBoxes) {
  w.load(scene(
      {object("Far", Vec3(0, 0, 10), box(Vec3(1))), object("Near", Vec3(0, 0, 5), box(Vec3(1)))}));
  // Far comes first in the scene, so returning the first object listed would fail here.
  w.step(1, STEP);
  const auto hit = physics().raycast(Vec3(0, 0, 0), Vec3(0, 0, 1), 100);
  ASSERT_EQ(hit_name(hit), "Near");
  // The box is 1 m deep around z = 5, so its near face is at 4.5; the 4.4 m ray below ends 0.1 m
  // short of it.
  EXPECT_NEAR(hit->distance, 4.5f, 1e-3f);
  EXPECT_NEAR(glm::length(hit->point - Vec3(0, 0, 4.5f)), 0, 1e-3f);
  EXPECT_NEAR(hit->normal.z, -1, 1e-4f);
  EXPECT_EQ(hit_name(physics().raycast(Vec3(0, 0, 0), Vec3(0, 0, 1), 4.4f)), "nothing")
      << "too short to reach";
  // Cast from the other side, the same pair gives Far, so the order along the ray decides.
  EXPECT_EQ(hit_name(physics().raycast(Vec3(0, 0, 20), Vec3(0, 0, -1), 100)), "Far");
}

TEST_F(Casts, RayFindsTheRightColliderOfABody) {
  // Truck has a body but no collider of its own; the shapes belong to its two children. Without
  // gravity it stays at the origin while the world steps.
  w.load(scene({object("Truck", Vec3(0, 0, 0), body(100, R"("useGravity": false)"), "",
                       object("Cab", Vec3(0, 0, 2), box(Vec3(1))) + ", " +
                           object("Bed", Vec3(0, 0, -2), box(Vec3(1))))}));
  w.step(1, STEP);
  const auto front = physics().raycast(Vec3(0, 0, 10), Vec3(0, 0, -1));
  ASSERT_EQ(hit_name(front), "Cab");
  // The hit names the child's collider, while rigidbody() gives the body on the parent.
  EXPECT_EQ(front->rigidbody(), w.get("Truck")->get_component<RigidBody>());
  EXPECT_EQ(hit_name(physics().raycast(Vec3(0, 0, -10), Vec3(0, 0, 1))), "Bed");
}

TEST_F(Casts, SphereCastHitsWhatAThinRayMisses) {
  // The pole spans x = 0.5 to 0.7 and z = 4.9 to 5.1, so a ray along x = 0 passes half a metre
  // beside it.
  w.load(scene({object("Pole", Vec3(0.6f, 0, 5), box(Vec3(0.2f, 4, 0.2f)))}));
  w.step(1, STEP);
  EXPECT_EQ(hit_name(physics().raycast(Vec3(0), Vec3(0, 0, 1), 20)), "nothing");
  // The distance is how far the sphere's centre travels, about 4.34 m here, while the point is
  // where it touches, at z = 4.9.
  const auto hit = physics().sphere_cast(Vec3(0), 0.75f, Vec3(0, 0, 1), 20);
  ASSERT_EQ(hit_name(hit), "Pole");
  // The sphere touches the pole's front corner edge at x = 0.5: 0.75^2 = 0.5^2 + dz^2.
  EXPECT_NEAR(hit->distance, 4.9f - std::sqrt(0.75f * 0.75f - 0.25f), 0.05f);
  EXPECT_NEAR(hit->point.z, 4.9f, 0.05f);
  // A radius of 0.3 does not reach the pole's side at x = 0.5.
  EXPECT_EQ(hit_name(physics().sphere_cast(Vec3(0), 0.3f, Vec3(0, 0, 1), 20)), "nothing");
}

TEST_F(Casts, SphereCastIgnoresWhatItStartsIn) {
  // Wall lies at z = 0.4 to 0.6, within the 1 m sphere from the start, so it must not count as a
  // hit at distance zero.
  w.load(scene({object("Wall", Vec3(0, 0, 0.5f), box(Vec3(4, 4, 0.2f))),
                object("Back", Vec3(0, 0, 6), box(Vec3(4, 4, 0.2f)))}));
  w.step(1, STEP);
  EXPECT_EQ(hit_name(physics().sphere_cast(Vec3(0), 1, Vec3(0, 0, 1), 20)), "Back");
}

TEST_F(Casts, TriggersAreHitOnlyWhenAskedFor) {
  w.load(scene({object("Zone", Vec3(0, 0, 3), box(Vec3(2), R"("isTrigger": true)")),
                object("Wall", Vec3(0, 0, 8), box(Vec3(2)))}));
  w.step(1, STEP);
  EXPECT_EQ(hit_name(physics().raycast(Vec3(0), Vec3(0, 0, 1))), "Wall");
  // The trigger flag comes after distance and mask, so both have to be spelled out to pass it.
  EXPECT_EQ(hit_name(physics().raycast(Vec3(0), Vec3(0, 0, 1), 100, ALL_LAYERS, true)), "Zone");
  EXPECT_EQ(hit_name(physics().sphere_cast(Vec3(0), 0.5f, Vec3(0, 0, 1))), "Wall");
  EXPECT_EQ(hit_name(physics().sphere_cast(Vec3(0), 0.5f, Vec3(0, 0, 1), 100, ALL_LAYERS, true)),
            "Zone");
}

TEST_F(Casts, LayerMaskLeavesOutOtherLayers) {
  w.load(scene({object("Glass", Vec3(0, 0, 3), box(Vec3(2)), R"("layer": 8)"),
                object("Wall", Vec3(0, 0, 8), box(Vec3(2)))}));
  w.step(1, STEP);
  // Every bit but that of layer 8. Glass is nearer, so reaching Wall shows that the mask skips a
  // collider rather than ending the cast at it.
  const uint32_t all_but_8 = ALL_LAYERS & ~layer_bit(8);
  EXPECT_EQ(hit_name(physics().raycast(Vec3(0), Vec3(0, 0, 1))), "Glass");
  EXPECT_EQ(hit_name(physics().raycast(Vec3(0), Vec3(0, 0, 1), 100, all_but_8)), "Wall");
  EXPECT_EQ(hit_name(physics().raycast(Vec3(0), Vec3(0, 0, 1), 100, layer_bit(8))), "Glass");
  EXPECT_EQ(hit_name(physics().sphere_cast(Vec3(0), 0.5f, Vec3(0, 0, 1), 100, all_but_8)), "Wall");
}

TEST_F(Casts, RayFromInsideAColliderPassesOutOfIt) {
  w.load(scene(
      {object("Player", Vec3(0), box(Vec3(1))), object("Target", Vec3(0, 0, 5), box(Vec3(1)))}));
  w.step(1, STEP);
  // The ray starts at the centre of Player's box and must report neither that box nor its far face
  // at z = 0.5.
  EXPECT_EQ(hit_name(physics().raycast(Vec3(0), Vec3(0, 0, 1))), "Target");
}

TEST_F(Casts, ColliderMovedByItsNodeIsHitWhereItIsAfterTheNextStep) {
  w.load(scene({object("Door", Vec3(0, 0, 5), box(Vec3(1)))}));
  w.step(1, STEP);
  w.get("Door")->node().set_position(Vec3(10, 0, 5));
  w.step(1, STEP);
  // An empty old place shows that the collider was moved, with no copy left behind.
  EXPECT_EQ(hit_name(physics().raycast(Vec3(0), Vec3(0, 0, 1))), "nothing");
  EXPECT_EQ(hit_name(physics().raycast(Vec3(10, 0, 0), Vec3(0, 0, 1))), "Door");
}

// Scenery moved from above: the moved ancestor tells physics, which polls nothing.
TEST(CastsAfterMoves, ColliderMovedFromAboveIsHitWhereItIsAfterTheNextStep) {
  struct Case {
    const char* name;
    // The lambdas below capture nothing, so they convert to plain function pointers; what they
    // need comes through the world passed in.
    void (*move)(TestWorld&);
    float half_width;  // of the door after the move
  };
  const Case cases[] = {
      {"grandparent moved",
       [](TestWorld& w) {
         w.get("Site")->node().set_position({10, 0, 0});
       },
       0.5f},
      {"parent turned",
       [](TestWorld& w) {
         // Turning Frame swings the door from z = 5 to 5 m out along x. A quarter turn leaves the
         // cube's width as it was.
         w.get("/Site/Frame")->node().set_local_euler({0, 90, 0});
       },
       0.5f},
      {"parent moved to another root",
       [](TestWorld& w) { w.get("/Site/Frame")->set_parent(w.get("Far"), false); }, 0.5f},
      {"grandparent scaled", [](TestWorld& w) { w.get("Site")->node().set_local_scale(Vec3(3)); },
       1.5f},
  };
  for (const Case& c : cases) {
    // A fresh world for each case keeps one move from affecting the next.
    TestWorld world;
    Physics& p = world->system<Physics>();
    world.load(scene(
        {object("Site", Vec3(0), "", "",
                object("Frame", Vec3(0), "", "", object("Door", Vec3(0, 0, 5), box(Vec3(1))))),
         object("Far", Vec3(-20, 0, -5), "")}));
    world.step(3, STEP);
    // Starts at z = -40 and reaches z = 60, so it finds the door at any depth used here; only x
    // and y of the argument matter.
    const auto along_z = [&](Vec3 at) -> std::string {
      const auto hit = p.raycast(Vec3(at.x, at.y, -40), Vec3(0, 0, 1), 100);
      return hit && hit->collider ? hit->collider->object().name() : "nothing";
    };
    // Confirms the door is found at its old place first; otherwise finding nothing there later
    // would prove little.
    ASSERT_EQ(along_z(Vec3(0)), "Door") << c.name;
    c.move(world);
    // Read before the step: the node already gives the new place, and the step below is what
    // physics gets to catch up.
    const Vec3 now = world.get("Door")->node().position();
    world.step(1, STEP);
    EXPECT_EQ(along_z(now), "Door") << c.name;
    // Probes 0.1 m either side of the door's edge. With the scale of 3 that is a hit at 1.4 m and
    // a miss at 1.6 m, so a collider that moved but kept its old size fails.
    EXPECT_EQ(along_z(now + Vec3(c.half_width - 0.1f, 0, 0)), "Door") << c.name;
    EXPECT_EQ(along_z(now + Vec3(c.half_width + 0.1f, 0, 0)), "nothing") << c.name;
    // Scaling moves the door only along z, from 5 to 15, so the line through the origin still
    // meets it and this check is skipped.
    if (glm::length(Vec2(now.x, now.y)) > 1) {
      EXPECT_EQ(along_z(Vec3(0)), "nothing") << c.name;
    }
    world.step(5, STEP);  // and it stays there while nothing moves
    EXPECT_EQ(along_z(now), "Door") << c.name;
  }
}

TEST_F(Casts, CollidersScaleWithTheirObject) {
  w.load(scene({object("Parent", Vec3(0, 0, 10), "", R"("scale": [4, 4, 4])",
                       object("Block", Vec3(0), box(Vec3(1)) + R"(, {"type": "SphereCollider",
                              "center": [0, 0, -1], "radius": 0.25})"))}));
  w.step(1, STEP);
  const auto hit = physics().raycast(Vec3(0), Vec3(0, 0, 1));
  ASSERT_EQ(hit_name(hit), "Block");
  // The sphere: centre 4 m in front of the parent, radius 1 m.
  EXPECT_NEAR(hit->distance, 10 - 4 - 1, 1e-3f);
  // At x = 1.9 the ray clears the sphere of radius 1 but is still within the box's half width of
  // 2, so it meets the box's face at z = 8.
  const auto side = physics().raycast(Vec3(1.9f, 0, 0), Vec3(0, 0, 1));
  ASSERT_EQ(hit_name(side), "Block");
  EXPECT_NEAR(side->distance, 10 - 2, 1e-3f) << "the box is 4 m wide";
}

TEST_F(Casts, TriangleMeshIsHitFromEitherSide) {
  w.load(scene({object(
      "Floor", Vec3(0, 1, 0),
      R"({"type": "MeshCollider", "vertices": [[-5, 0, -5], [5, 0, -5], [5, 0, 5], [-5, 0, 5]],
                           "triangles": [0, 2, 1, 0, 3, 2]})")}));
  w.step(1, STEP);
  // The triangles are wound so that their normals point up, which makes this the front side.
  const auto down = physics().raycast(Vec3(1, 5, 1), Vec3(0, -1, 0));
  ASSERT_EQ(hit_name(down), "Floor");
  EXPECT_NEAR(down->distance, 4, 1e-3f);
  EXPECT_NEAR(down->normal.y, 1, 1e-4f);
  const auto up = physics().raycast(Vec3(1, -5, 1), Vec3(0, 1, 0));
  ASSERT_EQ(hit_name(up), "Floor");
  // From below the normal is reversed: it faces the ray's origin rather than following the
  // winding.
  EXPECT_NEAR(up->normal.y, -1, 1e-4f);
}

}  // namespace
}  // namespace wh::test

namespace wh::test {
namespace {

// Short rays far from the centre of a large box (a wheel's ray over the
// world's ground) must hit it every time. Far out on a box this size the hit
// may be up to about a decimetre short: the world's ground is laid in tiles.
TEST(RaycastLargeBox, ShortRaysHitEverywhereOnAWideGround) {
  TestWorld w;
  // The scale makes the ground 1240 x 840 m, with its top at y = 0.
  w.load(R"({"objects": [{"name": "Ground", "position": [0, -0.5, 0], "scale": [1240, 1, 840],
    "components": [{"type": "BoxCollider"}]}]})");
  w.step(2);
  Physics& physics = w->system<Physics>();
  int misses = 0, rays = 0;
  float worst = 0;
  // Covers most of the ground with 51 x 42 = 2142 rays. The uneven spacing lands them at varied
  // places rather than on round coordinates.
  for (float x = -600; x <= 600; x += 23.7f)
    for (float z = -400; z <= 400; z += 19.3f) {
      ++rays;
      // Starts 0.6 m above the top and reaches 0.4 m below it.
      const auto hit = physics.raycast({x, 0.6f, z}, {0, -1, 0}, 1.0f);
      if (!hit)
        ++misses;
      else
        worst = std::max(worst, std::abs(hit->distance - 0.6f));
    }
  EXPECT_EQ(misses, 0) << "of " << rays << " rays";
  EXPECT_LT(worst, 0.2f);
}

}  // namespace
}  // namespace wh::test
