// The story levels' guidance, read from the game's own gameplay scene: each
// route hint starts at its vehicle and ends inside a parking trigger of the
// same level, and the level's arrows follow it from start to goal with no gap
// longer than a driver can go without seeing the next one.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <limits>
#include <string>
#include <vector>

#include "app/autopilot/autopilot_route.hpp"
#include "flow/dont_destroy_on_load.hpp"
#include "flow/level_manager.hpp"
#include "missions/level1_parking.hpp"
#include "missions/level2_parking.hpp"
#include "missions/level3_parking.hpp"
#include "missions/level7_parking.hpp"
#include "platform/physics/box_collider.hpp"
#include "support/test_world.hpp"

namespace wh::test {
namespace {

constexpr float MAX_GAP_M = 80;        // between arrows, and at either end of the route
constexpr float MAX_OFF_ROUTE_M = 20;  // an arrow this near the route belongs to it
constexpr float START_NEAR_M = 40;     // the first route point from where the vehicle waits

void all_objects(Object* o, std::vector<Object*>& out) {
  out.push_back(o);
  for (Object* c : o->children()) all_objects(c, out);
}

bool is_parking(const Object& o) {
  return o.get_component<Level1Parking>() || o.get_component<Level2Parking>() ||
         o.get_component<Level3Parking>() || o.get_component<Level7Parking>();
}

bool inside_xz(const Object& trigger, Vec3 p) {
  const auto* box = trigger.get_component<BoxCollider>();
  if (!box) return false;
  const Vec3 half = box->size * trigger.node().lossy_scale() * 0.5f;
  const Vec3 c = trigger.node().position() + box->center * trigger.node().lossy_scale();
  return std::abs(p.x - c.x) <= half.x && std::abs(p.z - c.z) <= half.z;
}

struct Along {
  float distance;  // metres from the route's start to the nearest point
  float off;       // metres from the route
};

// Where a point lies along a polyline, on the ground plane.
Along along(const std::vector<Vec3>& route, Vec3 p) {
  Along best{0, std::numeric_limits<float>::max()};
  float start = 0;
  for (size_t i = 0; i + 1 < route.size(); ++i) {
    const Vec2 a(route[i].x, route[i].z), b(route[i + 1].x, route[i + 1].z), q(p.x, p.z);
    const float len = glm::length(b - a);
    const float t = len > 0 ? std::clamp(glm::dot(q - a, b - a) / (len * len), 0.0f, 1.0f) : 0;
    const float off = glm::length(q - (a + (b - a) * t));
    if (off < best.off) best = {start + t * len, off};
    start += len;
  }
  return best;
}

float length(const std::vector<Vec3>& route) {
  float l = 0;
  for (size_t i = 0; i + 1 < route.size(); ++i)
    l += glm::length(Vec2(route[i + 1].x - route[i].x, route[i + 1].z - route[i].z));
  return l;
}

TEST(LevelRoutes, EveryRouteRunsFromItsVehicleToAParkingWithArrowsAllTheWay) {
  DontDestroyOnLoad::created = false;
  TestWorld w;
  std::string error;
  ASSERT_TRUE(w->load_scene_now("GamePlay", &error)) << error;
  ASSERT_TRUE(w->build_all_deferred(&error)) << error;  // the levels not being played too
  w.step(1);
  Object* manager = w->find("GameManager");
  ASSERT_NE(manager, nullptr);
  const LevelManager& lm = *manager->get_component<LevelManager>();
  int routes_seen = 0;
  for (size_t n = 0; n < lm.Levels.size(); ++n) {
    Object* root = lm.Levels[n].get();
    ASSERT_NE(root, nullptr);
    std::vector<Object*> objects;
    all_objects(root, objects);
    for (Object* o : objects) {
      const auto* route = o->get_component<AutopilotRoute>();
      if (!route) continue;
      ++routes_seen;
      SCOPED_TRACE(o->path());
      const std::vector<Vec3>& pts = route->points;
      ASSERT_GE(pts.size(), 2u);
      Object* vehicle = route->vehicle.get();
      ASSERT_NE(vehicle, nullptr);
      const Vec3 at = vehicle->node().position();
      EXPECT_LT(glm::length(Vec2(at.x - pts[0].x, at.z - pts[0].z)), START_NEAR_M)
          << "the route starts where its vehicle waits";
      const bool ends_in_parking = std::any_of(objects.begin(), objects.end(), [&](Object* t) {
        return is_parking(*t) && inside_xz(*t, pts.back());
      });
      EXPECT_TRUE(ends_in_parking) << "the route ends inside a parking of its level";

      // The arrows: the children of the sibling group whose name ends in "Arrows".
      std::vector<float> marks;
      for (Object* sib : o->parent()->children()) {
        const std::string& name = sib->name();
        if (name.size() < 6 || name.compare(name.size() - 6, 6, "Arrows") != 0) continue;
        for (Object* arrow : sib->children()) {
          const Along a = along(pts, arrow->node().position());
          if (a.off <= MAX_OFF_ROUTE_M) marks.push_back(a.distance);
        }
      }
      ASSERT_FALSE(marks.empty()) << "the route has arrows";
      marks.push_back(0);
      marks.push_back(length(pts));
      std::sort(marks.begin(), marks.end());
      for (size_t i = 0; i + 1 < marks.size(); ++i)
        EXPECT_LE(marks[i + 1] - marks[i], MAX_GAP_M)
            << "no arrow between " << marks[i] << " m and " << marks[i + 1] << " m";
    }
  }
  EXPECT_GT(routes_seen, 0);
}

}  // namespace
}  // namespace wh::test
