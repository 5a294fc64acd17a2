// City traffic and pedestrians on waypoint paths, with real triggers: how a
// group spreads its cars, what stops a car or a pedestrian and how long it
// waits before it goes on, the zones that switch groups on and straighten
// cars, and the groups the loader refuses.
#include <gtest/gtest.h>

#include <cmath>
#include <set>
#include <string>
#include <vector>

#include "actors/heli_rotor_controller.hpp"
#include "actors/pedestrian.hpp"
#include "actors/traffic_rotation_reseter.hpp"
#include "platform/anim/animator.hpp"
#include "platform/paths/waypoint_mover.hpp"
#include "platform/paths/waypoint_path.hpp"
#include "platform/physics/box_collider.hpp"
#include "platform/physics/rigid_body.hpp"
#include "support/scene_json.hpp"
#include "support/test_world.hpp"

namespace wh::test {
namespace {

constexpr float SPEED = 8;    // metres a second, the cars' group speed
constexpr float WALK = 1.5f;  // metres a second, the pedestrians' group speed
// Handed to each car's WheelRotationManager; the wheel's _rotarSpeed is expected to equal it while
// turning and 0 while stopped.
constexpr float WHEEL_SPIN = 360;

// A closed path of `n` waypoints 10 m apart along +x.
json straight_path(int n) {
  // Waypoint i lies at x = 10 * i, so the tests can turn waypoint numbers into positions directly.
  // The 41 points used for driving tests span 400 m, more than any car covers before its test
  // ends.
  json points = json::array();
  for (int i = 0; i < n; ++i) points.push_back({i * 10.0, 0, 0});
  return object("Path", {{{"type", "WaypointPath"}, {"points", points}, {"loop", true}}});
}

// The start waypoint and speed are only what the scene says. The manager overwrites both for the
// cars it places, so values that survive show a car it left alone.
struct CarSpec {
  std::string name;
  int start_waypoint = 0;  // what the scene gives the car's mover
  float speed = 0;
  bool stop_wheels = false;
};

// A traffic car as the city has it: a kinematic body that its mover drives,
// a "PublicVehicle" body collider, a sensor box 2.5 to 6.5 m ahead and one
// spinning wheel.
json car(const std::string& group, const CarSpec& c) {
  // References in the scene are full names from the root, so the car has to be put into a group of
  // exactly this name, which also holds the path.
  const std::string path = group + "/" + c.name;
  // The tag sits on this child and not on the car itself. Body has to stay the first child,
  // because the rotation test changes the tag through children[0].
  json body = at_height(object("Body", {{{"type", "BoxCollider"}, {"size", {2, 1.4, 4}}}}), 0.9f);
  body["tag"] = "PublicVehicle";
  json sensor = placed(
      object("Sensor", {{{"type", "BoxCollider"}, {"isTrigger", true}, {"size", {1.8, 1, 4}}},
                        {{"type", "VehicleSensor"}}}),
      {0, 0.9f, 4.5f});
  json wheel = object("Wheel", {{{"type", "HeliRotorController"}}});
  // The mover has to stay the first component: other tests remove its path or change its facing
  // through components[0].
  return object(c.name,
                {{{"type", "WaypointMover"},
                  {"path", group + "/Path"},
                  {"speed", c.speed},
                  {"start_waypoint", c.start_waypoint}},
                 {{"type", "RigidBody"}, {"isKinematic", true}, {"useGravity", false}},
                 {{"type", "WheelRotationManager"},
                  {"Wheels", {path + "/Wheel"}},
                  {"speed", WHEEL_SPIN},
                  {"stopWheelOnStart", c.stop_wheels}}},
                {body, sensor, wheel});
}

// Builds a TrafficManager with its path and members as children. total_wp is what the manager is
// told and path_points is what the path gets; callers pass equal numbers except for the one-point
// case, which swaps the path afterwards.
json group(const std::string& name, int total_wp, int wp_diff, float speed, json members,
           int path_points) {
  json cars = json::array();
  // The path goes in first, and the one-point case relies on finding it at children[0].
  json children = {straight_path(path_points)};
  for (json& m : members) {
    // The name is read before the member is moved into the children, since a moved-from json value
    // no longer holds it. The order of this list is the order in which cars receive their start
    // waypoints.
    cars.push_back(name + "/" + m["name"].get<std::string>());
    children.push_back(std::move(m));
  }
  return object(name,
                {{{"type", "TrafficManager"},
                  {"Cars", cars},
                  {"TotalWP", total_wp},
                  {"WPDiff", wp_diff},
                  {"StartSpeed", speed}}},
                children);
}

// The size is the full extent, so a box at x = 40 that is 2 wide has its near face at 39. The tag
// decides whether sensors and zones react to it.
json box(std::string name, std::string tag, Vec3 position, Vec3 size, bool trigger = false) {
  json o = placed(
      object(
          std::move(name),
          {{{"type", "BoxCollider"}, {"isTrigger", trigger}, {"size", {size.x, size.y, size.z}}}}),
      position);
  o["tag"] = std::move(tag);
  return o;
}

std::string scene(json objects) {
  return json{{"objects", std::move(objects)}}.dump();
}

// Takes the path without its leading slash. The path must name an object that exists and carries a
// mover, as the result is a reference.
WaypointMover& mover(TestWorld& w, std::string_view path) {
  return *w.get("/" + std::string(path))->get_component<WaypointMover>();
}

float wheel_spin(TestWorld& w, std::string_view car_path) {
  return w.get("/" + std::string(car_path) + "/Wheel")
      ->get_component<HeliRotorController>()
      ->_rotarSpeed;
}

// Steps frames until `moving(w)` holds; the game seconds it took, or -1.
template <class F>
double seconds_until(TestWorld& w, F moving, double limit = 12) {
  // Time is read from the game clock, so it does not depend on how fast the test runs. A condition
  // that already holds gives 0, which is why callers demand more than 0: that rejects both a
  // timeout and a car that never waited.
  const double from = w->clock().time();
  while (!moving(w)) {
    if (w->clock().time() - from > limit) return -1;
    w.step();
  }
  return w->clock().time() - from;
}

TEST(TrafficManager, SpacesTheCarsAlongThePathWhileTheSpacingFits) {
  struct Case {
    int total_wp, wp_diff, cars;
    std::vector<int> starts;  // -1: the car keeps the scene's settings
  };
  // Car i is placed at i * wp_diff as long as that is below total_wp. With 10 waypoints and
  // spacing 3 the starts are 0, 3, 6 and 9; the fifth would be 12, so that car is left alone.
  const Case cases[] = {
      {20, 5, 6, {0, 5, 10, 15, -1, -1}},
      {12, 4, 3, {0, 4, 8}},
      {10, 3, 5, {0, 3, 6, 9, -1}},
      {7, 10, 3, {0, -1, -1}},  // fewer waypoints than one spacing
      {30, 1, 4, {0, 1, 2, 3}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.total_wp << " waypoints, spacing " << c.wp_diff);
    json cars = json::array();
    // Every car begins with waypoint 2 and speed 0, so a car the manager passes over is recognised
    // by standing still at x = 20.
    for (int i = 0; i < c.cars; ++i) cars.push_back(car("Group", {"Car" + std::to_string(i), 2}));
    TestWorld w;
    w.load(scene({group("Group", c.total_wp, c.wp_diff, SPEED, cars, c.total_wp)}));
    // One frame is enough for the manager to set up its cars and for these to move 8 / 60 = 0.13
    // m.
    w.step();
    const WaypointPath& path = *w.get("/Group/Path")->get_component<WaypointPath>();
    for (int i = 0; i < c.cars; ++i) {
      const std::string name = "Group/Car" + std::to_string(i);
      const WaypointMover& m = mover(w, name);
      const Vec3 at = w.get("/" + name)->node().position();
      if (c.starts[i] < 0) {
        EXPECT_EQ(m.start_waypoint, 2) << name;
        EXPECT_EQ(m.speed, 0) << name;
        EXPECT_FALSE(m.lock_rotation_x) << name;
        EXPECT_LT(glm::distance(at, path.waypoint(2)), 1e-3f) << name;
      } else {
        EXPECT_EQ(m.start_waypoint, c.starts[i]) << name;
        EXPECT_EQ(m.speed, SPEED) << name;
        EXPECT_TRUE(m.lock_rotation_x) << name;
        // One frame along the path from its waypoint.
        EXPECT_NEAR(glm::distance(at, path.waypoint(c.starts[i])), SPEED / 60.0f, 0.02f) << name;
      }
    }
  }
}

TEST(TrafficManager, RefusesGroupsItCannotDrive) {
  json ok_car = car("Group", {"Car0"});
  json no_path = ok_car;
  // Component 0 is the mover, so this car has everything but a path to drive on.
  no_path["components"][0].erase("path");
  json lone_point = object("Path", {{{"type", "WaypointPath"}, {"points", {{0, 0, 0}}}}});
  struct Case {
    const char* what;
    json group;
    const char* message;
  };
  // Built with an ordinary two-point path, whose place as first child is then taken by the path of
  // a single point.
  json one_point_group = group("Group", 1, 1, SPEED, {ok_car}, 2);
  one_point_group["children"][0] = lone_point;
  const Case cases[] = {
      {"no cars", group("Group", 10, 2, SPEED, json::array(), 10), "has no cars"},
      {"a car without a path", group("Group", 10, 2, SPEED, {no_path}, 10), "has no path"},
      {"a path of one point", one_point_group, "fewer than two points"},
      {"a negative speed", group("Group", 10, 2, -1, {ok_car}, 10), "must not be negative"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    TestWorld w;
    const std::string error = w.load_error(scene({c.group}));
    // The message has to name the group as well as the cause, so that whoever edits a scene with
    // many groups can find the bad one.
    EXPECT_NE(error.find("traffic group 'Group'"), std::string::npos) << error;
    EXPECT_NE(error.find(c.message), std::string::npos) << error;
  }
}

// Front and Rear drive one path; a "Player" box stands in the road ahead.
std::string queue_scene(bool rear_wheels_stopped) {
  // Rear is listed first and starts at waypoint 0; Front comes second and starts at waypoint 2, x
  // = 20. The lamp at x = 12 lies between them, so only Rear has to drive past it.
  json cars = {car("Group", {"Rear", 0, 0, rear_wheels_stopped}), car("Group", {"Front"})};
  return scene({group("Group", 41, 2, SPEED, cars, 41),
                box("Walker", "Player", {40, 1, 0}, {2, 2, 2}),
                box("Lamp", "Untagged", {12, 1, 0}, {0.5f, 2, 0.5f}, true)});
}

TEST(VehicleSensor, CarsQueueBehindThePlayerAndGoOnTwoOrThreeSecondsAfterEachOther) {
  // Gathers the delays of all seeds, because a single run cannot show that both lengths occur.
  std::set<int> delays;
  for (uint64_t seed = 1; seed <= 10; ++seed) {
    SCOPED_TRACE(testing::Message() << "seed " << seed);
    TestWorld w(seed);
    // Only seed 1 starts with Rear's wheels stopped; the checks on driving and queueing are the
    // same for every seed.
    w.load(queue_scene(seed == 1));
    w.step();
    if (seed == 1) {
      // Wheels told to start still stay still while the car drives on.
      EXPECT_EQ(wheel_spin(w, "Group/Rear"), 0);
      EXPECT_EQ(wheel_spin(w, "Group/Front"), WHEEL_SPIN);
      EXPECT_EQ(mover(w, "Group/Rear").speed, SPEED);
    }
    // Front needs 12.5 m to its stopping place and Rear 24 m, about 1.6 s and 3 s at 8 m/s, so
    // both stand by now.
    w.run_for(4);
    // The untagged lamp stopped nobody; the player stops the front car, the
    // front car the rear one, and the player keeps them there.
    EXPECT_EQ(mover(w, "Group/Front").speed, 0);
    EXPECT_EQ(mover(w, "Group/Rear").speed, 0);
    // Far longer than a restart delay: cars that restarted on time alone, with the obstacle still
    // there, would have moved on.
    w.run_for(20);
    const float front_x = w.get("/Group/Front")->node().position().x;
    const float rear_x = w.get("/Group/Rear")->node().position().x;
    // The player's near face is at 39 and the sensor reaches 6.5 m ahead, which gives 32.5.
    // Front's body then ends at 30.5, and the same 6.5 m puts Rear at 24.
    EXPECT_NEAR(front_x, 32.5f, 0.3f);
    EXPECT_NEAR(rear_x, 24.0f, 0.3f);
    EXPECT_EQ(wheel_spin(w, "Group/Front"), 0);
    EXPECT_EQ(wheel_spin(w, "Group/Rear"), 0);

    w.get("Walker")->node().set_position({40, 1, 30});  // the player walks away
    const double front =
        seconds_until(w, [](TestWorld& t) { return mover(t, "Group/Front").speed > 0; });
    // Measured from the moment Front starts, not from when the player leaves, so this is Rear's
    // own wait.
    const double rear =
        seconds_until(w, [](TestWorld& t) { return mover(t, "Group/Rear").speed > 0; });
    ASSERT_GT(front, 0);
    ASSERT_GT(rear, 0);
    // The exit reaches the sensor with the next fixed step; the rear car's
    // obstacle leaves within a step or two of the front car starting.
    const int front_delay = int(std::lround(front));
    EXPECT_NEAR(front, front_delay, 0.05);
    const int rear_delay = int(std::lround(rear - 0.05));
    EXPECT_NEAR(rear, rear_delay, 0.15);
    for (int d : {front_delay, rear_delay}) {
      EXPECT_TRUE(d == 2 || d == 3) << d;
      delays.insert(d);
    }
    EXPECT_EQ(mover(w, "Group/Front").speed, SPEED);
    EXPECT_EQ(mover(w, "Group/Rear").speed, SPEED);
    EXPECT_EQ(wheel_spin(w, "Group/Front"), WHEEL_SPIN);
    EXPECT_EQ(wheel_spin(w, "Group/Rear"), WHEEL_SPIN);
  }
  // Both lengths must turn up among the twenty waits, and no other.
  EXPECT_EQ(delays, (std::set<int>{2, 3}));
}

TEST(VehicleSensor, ANewObstacleCancelsAPendingRestart) {
  TestWorld w;
  w.load(queue_scene(false));
  w.run_for(4);
  ASSERT_EQ(mover(w, "Group/Front").speed, 0);
  Object* walker = w.get("Walker");
  walker->node().set_position({40, 1, 30});
  w.run_for(1);  // gone for a second: the restart is due in 1 or 2 more
  walker->node().set_position({40, 1, 0});
  // Outlasts the longest delay of 3 s, so a restart that had survived the player's return would
  // have fired and given the car its speed back.
  w.run_for(6);
  EXPECT_EQ(mover(w, "Group/Front").speed, 0);
}

// A player's car driving into the back of a traffic car that waits at a
// crossing: it is stopped by the car's body, not let through.
TEST(VehicleSensor, TrafficCarsAreSolid) {
  TestWorld w;
  json player = box("Player", "Player", {-30, 0.9f, 0}, {2, 1.4f, 4.4f});
  // Turned by 90 degrees, the 4.4 m length lies along the road, so the nose is 2.2 m ahead of the
  // centre.
  player["rotation"] = {0, 90, 0};
  // Without gravity or drag the car needs no ground and keeps its 12 m/s until it hits something.
  player["components"].push_back(
      {{"type", "RigidBody"}, {"mass", 1200}, {"useGravity", false}, {"drag", 0}});
  w.load(scene({group("Group", 41, 2, SPEED, {car("Group", {"Waiting"})}, 41),
                box("Walker", "Player", {9, 1, 0}, {1, 2, 1}), player}));
  w.run_for(2);  // the traffic car stands behind the walker at x = 2.5
  ASSERT_EQ(mover(w, "Group/Waiting").speed, 0);
  // The traffic car's body is 4 m long, so its back is 2 m behind its centre.
  const float back = w.get("/Group/Waiting")->node().position().x - 2;
  w.get("Player")->get_component<RigidBody>()->velocity = Vec3(12, 0, 0);
  // Unhindered, the player would cover 48 m from x = -30 and end up well past the waiting car, so
  // a body that is not solid would show.
  w.run_for(4);
  // In contact the centres keep the player's half length of 2.2 m from the back; 2.1 leaves 0.1 m
  // for the boxes to overlap.
  EXPECT_LT(w.get("Player")->node().position().x, back - 2.1f) << "it drove through";
  EXPECT_LT(w.get("/Group/Waiting")->node().position().x - 2 - back, 0.01f) << "pushed on";
}

// Has to be a member of a group named "Walkers", whose path it refers to, and gets its speed from
// that group's manager. Its collider is a trigger, so it notices others by overlap and does not
// block them.
json walker(const std::string& name) {
  json o = object(name, {{{"type", "WaypointMover"}, {"path", "Walkers/Path"}},
                         {{"type", "Animator"}, {"controller", "pedestrian"}},
                         {{"type", "BoxCollider"},
                          {"isTrigger", true},
                          {"center", {0, 0.9, 0}},
                          {"size", {0.8, 1.8, 0.8}}},
                         {{"type", "Pedestrian"}}});
  o["tag"] = "Pedestrian";
  return o;
}

Animator& anim(TestWorld& w, std::string_view path) {
  return *w.get("/" + std::string(path))->get_component<Animator>();
}

TEST(Pedestrian, StopsForAnotherPedestrianAndRunsOnThreeToSixSecondsLater) {
  std::set<int> delays;
  for (uint64_t seed = 1; seed <= 16; ++seed) {
    SCOPED_TRACE(testing::Message() << "seed " << seed);
    TestWorld w(seed);
    // The untagged lamp stands on the way at x = 2, so reaching the other pedestrian also proves
    // that the lamp was ignored.
    w.load(scene({group("Walkers", 20, 5, WALK, {walker("Walker")}, 20),
                  box("Lamp", "Untagged", {2, 1, 0}, {0.4f, 2, 0.4f}, true),
                  box("Other", "Pedestrian", {6, 0.9f, 0}, {0.8f, 1.8f, 0.8f}, true)}));
    w.run_for(6);
    WaypointMover& m = mover(w, "Walkers/Walker");
    EXPECT_EQ(m.speed, 0);
    // Both boxes are 0.8 m wide, so they touch when the centres are 0.8 m apart: 6 - 0.8 = 5.2.
    EXPECT_NEAR(w.get("/Walkers/Walker")->node().position().x, 5.2f, 0.1f);
    EXPECT_TRUE(anim(w, "Walkers/Walker").get_bool("Idle"));
    EXPECT_FALSE(anim(w, "Walkers/Walker").get_bool("Run"));

    w.get("Other")->node().set_position({6, 0.9f, 20});
    const double waited =
        seconds_until(w, [](TestWorld& t) { return mover(t, "Walkers/Walker").speed > 0; });
    ASSERT_GT(waited, 0);
    const int delay = int(std::lround(waited));
    EXPECT_NEAR(waited, delay, 0.05);
    EXPECT_TRUE(delay >= 3 && delay <= 6) << delay;
    delays.insert(delay);
    EXPECT_EQ(m.speed, WALK);
    EXPECT_FALSE(anim(w, "Walkers/Walker").get_bool("Idle"));
    EXPECT_TRUE(anim(w, "Walkers/Walker").get_bool("Run"));
  }
  // Four whole delays are possible, 3 to 6. Asking for three of them shows the spread without
  // depending on sixteen draws hitting every one.
  EXPECT_GE(delays.size(), 3u);
}

TEST(Pedestrian, HitedLaysItDownForGood) {
  TestWorld w;
  w.load(scene({group("Walkers", 20, 5, WALK, {walker("Walker")}, 20)}));
  w.run_for(1);
  Object* p = w.get("/Walkers/Walker");
  p->get_component<Pedestrian>()->Hited();
  w.run_for(1);
  EXPECT_FALSE(p->get_component<BoxCollider>()->enabled());
  EXPECT_TRUE(anim(w, "Walkers/Walker").get_bool("Die"));
  EXPECT_FALSE(anim(w, "Walkers/Walker").get_bool("Idle"));
  EXPECT_FALSE(anim(w, "Walkers/Walker").get_bool("Run"));
  // Compared exactly two seconds later: a pedestrian still walking would have gone 3 m, and even a
  // slight drift counts as a failure.
  const float x = p->node().position().x;
  w.run_for(2);
  EXPECT_EQ(p->node().position().x, x);
}

TEST(TrafficEnabler, SwitchesItsGroupOnWhenThePlayerFirstArrivesAndNeverOff) {
  TestWorld w;
  // The zone reaches 10 m from the origin along z, so the stranger at 60 and the player at 40 both
  // start outside.
  json zone = box("Zone", "Untagged", {0, 2, 0}, {20, 4, 20}, true);
  zone["components"].push_back({{"type", "TrafficEnabler"}, {"Traffic", "Group"}});
  w.load(scene({zone, inactive(group("Group", 41, 2, SPEED, {car("Group", {"Car0"})}, 41)),
                box("Stranger", "Untagged", {0, 1, 60}, {1, 2, 1}),
                box("Walker", "Player", {0, 1, 40}, {1, 2, 1})}));
  Object* traffic = nullptr;
  // Picked from the roots while the group is still switched off; the pointer then serves for the
  // whole test.
  for (Object* r : w->roots())
    if (r->name() == "Group") traffic = r;
  ASSERT_TRUE(traffic);
  auto group_on = [&] { return traffic->active_in_hierarchy(); };
  // Goes in first and alone, so the group staying off shows that the zone reacts to the tag and
  // not to just any collider.
  w.get("Stranger")->node().set_position({0, 1, 0});
  w.run_for(0.5f);
  EXPECT_FALSE(group_on());
  Object* player = w.get("Walker");
  player->node().set_position({0, 1, 0});
  w.run_for(0.5f);
  ASSERT_TRUE(group_on());
  const Object* car0 = traffic->find_child("Car0");
  EXPECT_EQ(car0->get_component<WaypointMover>()->speed, SPEED);
  // Gives the car time to get far from its start. By the end it has driven for about 3.5 s, some
  // 28 m, whereas a fresh set-up on the second arrival would leave it within 4 m of waypoint 0.
  w.run_for(2);
  player->node().set_position({0, 1, 40});
  w.run_for(0.5f);
  player->node().set_position({0, 1, 0});
  w.run_for(0.5f);
  EXPECT_TRUE(group_on());
  // The cars drove on; a second arrival does not set the group up again.
  EXPECT_GT(car0->node().position().x, 20);
}

TEST(TrafficRotationReseter, TakesTheRollOutOfTrafficCarsOnly) {
  TestWorld w;
  json zone = box("Zone", "Untagged", {20, 1, 0}, {4, 4, 12}, true);
  zone["components"].push_back({{"type", "TrafficRotationReseter"}});
  json straight = car("Group", {"Straight"});
  json other = car("Group", {"Other"});
  // Changes the tag of the Body child, so the two cars differ in nothing else the zone could go
  // by.
  other["children"][0]["tag"] = "Untagged";
  // The mover must not turn the cars to face the path, or it would replace the tilted rotation
  // that the zone is meant to correct.
  for (json* c : {&straight, &other}) {
    (*c)["components"][0]["face_direction"] = false;
    (*c)["rotation"] = {5, 90, 15};
  }
  // With spacing 1 the cars start at x = 0 and x = 10. In 4 s at 8 m/s each covers about 32 m, so
  // both cross the zone between 18 and 22.
  w.load(scene({group("Group", 41, 1, SPEED, {straight, other}, 41), zone}));
  w.run_for(4);
  const Object* s = w.get("/Group/Straight");
  const Object* o = w.get("/Group/Other");
  ASSERT_GT(s->node().position().x, 25);
  // Only the roll of 15 degrees goes to 0; the pitch of 5 and the heading of 90 have to survive.
  EXPECT_LT(math::angle_between(s->node().local_rotation(), math::euler_to_quat({5, 90, 0})), 0.1f);
  EXPECT_LT(math::angle_between(o->node().local_rotation(), math::euler_to_quat({5, 90, 15})),
            0.1f);
  // The zone records the car itself, although the tag and the collider that touched it belong to
  // its Body child.
  EXPECT_EQ(w.get("Zone")->get_component<TrafficRotationReseter>()->Car.get(), s);
}

}  // namespace
}  // namespace wh::test
