// The story levels' guidance, read from the game's own gameplay scene: each
// route hint starts at its vehicle and ends inside a parking trigger of the
// same level, and the level's arrows follow it from start to goal with no gap
// longer than a driver can go without seeing the next one. Every arrow, on the
// roads and on the zoo's footpaths, points the way on to the goal.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <limits>
#include <string>
#include <vector>

#include "app/autopilot/autopilot_route.hpp"
#include "app/autopilot/autopilot_walk.hpp"
#include "flow/dont_destroy_on_load.hpp"
#include "flow/level_manager.hpp"
#include "missions/cage_point.hpp"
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

// The gameplay scene with every level and tour built, the ones not being
// played too; `lm` is its level manager, or null after a failure.
void load_every_level(TestWorld& w, const LevelManager*& lm) {
  DontDestroyOnLoad::created = false;
  std::string error;
  ASSERT_TRUE(w->load_scene_now("GamePlay", &error)) << error;
  ASSERT_TRUE(w->build_all_deferred(&error)) << error;
  w.step(1);
  Object* manager = w->find("GameManager");
  ASSERT_NE(manager, nullptr);
  lm = manager->get_component<LevelManager>();
}

TEST(LevelRoutes, EveryRouteRunsFromItsVehicleToAParkingWithArrowsAllTheWay) {
  TestWorld w;
  const LevelManager* found = nullptr;
  load_every_level(w, found);
  ASSERT_NE(found, nullptr);
  const LevelManager& lm = *found;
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

constexpr float LOOK_AHEAD_M = 100;  // an arrow tells of the way within this far ahead
constexpr float HEADING_DEG = 30;    // ... to within this angle of the route's heading

// The way an arrow tells a driver or walker to go. A flat arrow points along
// its forward axis; a turn sign stands facing the driver, with chevrons on
// its board: the lower arm of a ">" leans towards where it points.
Vec3 pointing(const Object& arrow) {
  const Object* board = nullptr;
  for (Object* c : arrow.children())
    if (c->name() == "Board") board = c;
  if (!board) return arrow.node().forward();
  const Object* lower = nullptr;
  for (Object* c : arrow.children())
    if (c->name().rfind("Chevron", 0) == 0 &&
        (!lower || c->node().position().y < lower->node().position().y))
      lower = c;
  if (!lower) return arrow.node().forward();
  const Vec3 right = arrow.node().right();
  return glm::dot(lower->node().up(), right) > 0 ? right : -right;
}

// The arrow points the way the route goes from it on: where the route runs
// over the next stretch, or where it turns soon (a sign before a junction), not
// back and not off to a road the route does not take.
bool points_ahead(const std::vector<Vec3>& route, const Object& arrow) {
  const Vec3 dir = pointing(arrow);
  const Vec2 d = glm::normalize(Vec2(dir.x, dir.z));
  const float from = along(route, arrow.node().position()).distance;
  float start = 0;
  for (size_t i = 0; i + 1 < route.size(); ++i) {
    const Vec2 leg(route[i + 1].x - route[i].x, route[i + 1].z - route[i].z);
    const float len = glm::length(leg);
    const bool ahead = start + len > from && start < from + LOOK_AHEAD_M;
    if (ahead && len > 0 && glm::dot(leg / len, d) >= std::cos(glm::radians(HEADING_DEG)))
      return true;
    start += len;
  }
  return false;
}

struct Guided {
  std::string name;
  const Object* holder;  // the route hint's object: its parent holds the arrows
  std::vector<Vec3> points;
};

// The route hints of a level root: its drives and its walks, each from where
// its vehicle or walker starts.
std::vector<Guided> guided_routes(Object* root) {
  std::vector<Object*> objects;
  all_objects(root, objects);
  std::vector<Guided> out;
  for (Object* o : objects) {
    if (const auto* r = o->get_component<AutopilotRoute>(); r && r->vehicle.get())
      out.push_back({o->path(), o, r->points});
    if (const auto* w = o->get_component<AutopilotWalk>(); w && w->walker.get()) {
      std::vector<Vec3> pts{w->walker->node().position()};
      pts.insert(pts.end(), w->points.begin(), w->points.end());
      out.push_back({o->path(), o, pts});
    }
  }
  return out;
}

TEST(LevelRoutes, EveryArrowOfEveryLevelAndTourPointsTheWayToItsGoal) {
  TestWorld w;
  const LevelManager* found = nullptr;
  load_every_level(w, found);
  ASSERT_NE(found, nullptr);
  const LevelManager& lm = *found;
  std::vector<Object*> roots;
  for (const ObjRef& r : lm.Levels) roots.push_back(r.get());
  for (const ObjRef& r : lm.TourLevels) roots.push_back(r.get());
  ASSERT_EQ(roots.size(), 15u);
  for (Object* root : roots) {
    ASSERT_NE(root, nullptr);
    SCOPED_TRACE(root->path());
    int arrows = 0;
    bool walk_to_cage = false;
    for (const Guided& g : guided_routes(root)) {
      SCOPED_TRACE(g.name);
      ASSERT_GE(g.points.size(), 2u);
      if (g.holder->get_component<AutopilotWalk>()) {
        std::vector<Object*> objects;
        all_objects(root, objects);
        walk_to_cage |= std::any_of(objects.begin(), objects.end(), [&](Object* t) {
          return t->get_component<CagePoint>() && inside_xz(*t, g.points.back());
        });
      }
      for (Object* sib : g.holder->parent()->children()) {
        const std::string& name = sib->name();
        if (name.size() < 6 || name.compare(name.size() - 6, 6, "Arrows") != 0) continue;
        for (Object* arrow : sib->children()) {
          if (along(g.points, arrow->node().position()).off > MAX_OFF_ROUTE_M) continue;
          ++arrows;
          EXPECT_TRUE(points_ahead(g.points, *arrow)) << arrow->path() << " points off the way";
        }
      }
    }
    EXPECT_GT(arrows, 0) << "the level has arrows along its way";
    if (root->name().rfind("Tour", 0) == 0) {
      EXPECT_TRUE(walk_to_cage) << "the walk ends at the cage point";
    }
  }
}

}  // namespace
}  // namespace wh::test
