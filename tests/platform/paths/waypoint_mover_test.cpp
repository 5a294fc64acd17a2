#include <gtest/gtest.h>

#include "platform/core/log.hpp"
#include "platform/paths/waypoint_mover.hpp"
#include "support/test_world.hpp"

namespace wh::test {
namespace {

constexpr float DT = 1.0f / 50.0f;  // a frame of one fixed step keeps sums exact enough

// A square of side 10 laid out by child objects, and a mover on it.
std::string square_scene(const std::string& path_fields, const std::string& mover_fields) {
  return R"({"objects": [
    {"name": "Path", "components": [{"type": "WaypointPath")" +
         path_fields + R"(}], "children": [
      {"name": "W0", "position": [0, 0, 0]},
      {"name": "W1", "position": [0, 0, 10]},
      {"name": "W2", "position": [10, 0, 10]},
      {"name": "W3", "position": [10, 0, 0]}]},
    {"name": "Walker", "position": [50, 5, 50], "components": [
      {"type": "WaypointMover", "path": "Path")" +
         mover_fields + R"(}]}]})";
}

void expect_near(Vec3 got, Vec3 want, float tol = 1e-3f) {
  EXPECT_NEAR(got.x, want.x, tol);
  EXPECT_NEAR(got.y, want.y, tol);
  EXPECT_NEAR(got.z, want.z, tol);
}

TEST(WaypointMover, WalksThePathAtItsSpeedAndCarriesDistanceRoundCorners) {
  TestWorld w;
  w.load(square_scene("", R"(, "speed": 4)"));
  Object* walker = w.get("Walker");
  w.step(1, DT);  // starts on waypoint 0 and moves 0.08
  expect_near(walker->node().position(), {0, 0, 0.08f});
  w.step(124, DT);  // 2.5 s in all: 10 m, exactly on the corner W1
  expect_near(walker->node().position(), {0, 0, 10});
  w.step(50, DT);  // 4 m further, round the corner
  expect_near(walker->node().position(), {4, 0, 10});
  // A closed path goes on from the last waypoint to the first.
  w.step(425, DT);  // 12 s in all: 48 m, past the whole 40 m loop
  expect_near(walker->node().position(), {0, 0, 8});
}

TEST(WaypointMover, OpenPathEndsAtItsLastWaypoint) {
  TestWorld w;
  w.load(square_scene(R"(, "loop": false)", R"(, "speed": 10)"));
  auto* mover = w.get("Walker")->get_component<WaypointMover>();
  w.run_for(10, DT);
  expect_near(w.get("Walker")->node().position(), {10, 0, 0});
  EXPECT_TRUE(mover->finished());
  EXPECT_EQ(mover->target_waypoint(), -1);
}

TEST(WaypointMover, SpeedZeroHoldsInPlaceAndAPositiveSpeedResumesFromThere) {
  TestWorld w;
  w.load(square_scene("", R"(, "speed": 5)"));
  Object* walker = w.get("Walker");
  auto* mover = walker->get_component<WaypointMover>();
  w.step(50, DT);  // 1 s: 5 m up the first side
  mover->set_speed(0);
  EXPECT_EQ(mover->speed, 0);
  w.step(100, DT);
  expect_near(walker->node().position(), {0, 0, 5});
  mover->set_speed(-3);
  EXPECT_EQ(mover->speed, 0) << "a negative speed stops, it does not reverse";
  mover->set_speed(2);
  w.step(50, DT);
  expect_near(walker->node().position(), {0, 0, 7});
}

TEST(WaypointMover, StartWaypointChoosesWhereItBegins) {
  TestWorld w;
  w.load(square_scene("", R"(, "speed": 1, "start_waypoint": 2)"));
  Object* walker = w.get("Walker");
  auto* mover = walker->get_component<WaypointMover>();
  w.step(1, DT);
  expect_near(walker->node().position(), {10, 0, 10 - 0.02f});
  EXPECT_EQ(mover->target_waypoint(), 3);
  // Chosen after start (a group that spaces its cars out may start later
  // than its movers): the object goes to that waypoint at once.
  mover->set_start_waypoint(5);  // wraps round to waypoint 1
  expect_near(walker->node().position(), {0, 0, 10});
  EXPECT_EQ(mover->target_waypoint(), 2);
}

TEST(WaypointMover, DisabledMoverWaitsUntilEnabledAndPauseHoldsIt) {
  TestWorld w;
  w.load(R"({"objects": [
    {"name": "Path", "components": [{"type": "WaypointPath", "loop": false,
      "points": [[0, 0, 0], [0, 0, 100]]}], "position": [1, 0, 0]},
    {"name": "Animal", "position": [7, 0, 7], "components": [
      {"type": "WaypointMover", "enabled": false, "path": "Path", "speed": 10}]}]})");
  Object* animal = w.get("Animal");
  w.step(20, DT);
  expect_near(animal->node().position(), {7, 0, 7});
  animal->get_component<WaypointMover>()->set_enabled(true);
  w.step(50, DT);
  expect_near(animal->node().position(), {1, 0, 10});  // points are local to the path
  w->clock().set_time_scale(0);
  w.step(50, DT);
  expect_near(animal->node().position(), {1, 0, 10});
  w->clock().set_time_scale(1);
  w.step(50, DT);
  expect_near(animal->node().position(), {1, 0, 20});
}

TEST(WaypointMover, FacesItsWayAndCanKeepItsPitch) {
  struct Case {
    bool lock;
    float pitch;  // expected, degrees, nose down positive
  };
  for (Case c : {Case{false, 315}, Case{true, 0}}) {
    TestWorld w;
    w.load(std::string(R"({"objects": [
      {"name": "Path", "components": [{"type": "WaypointPath",
        "points": [[0, 0, 0], [10, 10, 0], [20, 10, 0]]}]},
      {"name": "Car", "components": [{"type": "WaypointMover", "path": "Path", "speed": 1,
        "lock_rotation_x": )") +
           (c.lock ? "true" : "false") + "}]}]}");
    w.step(1, DT);
    const Vec3 e = w.get("Car")->node().euler();
    EXPECT_NEAR(e.y, 90, 1e-2f) << "lock " << c.lock;
    EXPECT_NEAR(e.x, c.pitch, 1e-2f) << "lock " << c.lock;
  }
}

TEST(WaypointMover, NoPathIsReportedOnceAndNothingMoves) {
  TestWorld w;
  w.load(R"({"objects": [{"name": "Lost", "position": [3, 0, 0],
    "components": [{"type": "WaypointMover", "speed": 5}]}]})");
  w.step(10, DT);
  EXPECT_EQ(w.get("Lost")->node().position(), Vec3(3, 0, 0));
  EXPECT_TRUE(Log::contains("WaypointMover has no path"));
}

TEST(WaypointMover, SceneRefusesNegativeSpeed) {
  TestWorld w;
  const std::string error = w.load_error(square_scene("", R"(, "speed": -1)"));
  EXPECT_NE(error.find("speed must not be negative"), std::string::npos) << error;
}

}  // namespace
}  // namespace wh::test
