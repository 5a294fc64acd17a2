#include <gtest/gtest.h>

#include "platform/paths/minimap_follow.hpp"
#include "platform/paths/waypoint_mover.hpp"
#include "support/test_world.hpp"

namespace wh::test {
namespace {

constexpr float DT = 1.0f / 50.0f;

const char* MINIMAP_SCENE = R"({"objects": [
  {"name": "Path", "components": [{"type": "WaypointPath", "points": [[0, 0, 0], [0, 0, 100]]}]},
  {"name": "Car", "position": [0, 1, 0], "components": [
    {"type": "WaypointMover", "path": "Path", "speed": 10}]},
  {"name": "Jeep", "position": [-40, 2, 30], "rotation": [0, 90, 0]},
  {"name": "MapCam", "position": [0, 80, 0], "rotation": [90, 0, 0], "components": [
    {"type": "MinimapFollow", "target": "Car"}]}]})";

TEST(MinimapFollow, StaysAboveItsTargetAtItsOwnHeight) {
  TestWorld w;
  w.load(MINIMAP_SCENE);
  w.step(50, DT);  // the car is 10 m along; the camera follows in the same frame
  const Vec3 cam = w.get("MapCam")->node().position();
  EXPECT_NEAR(cam.x, 0, 1e-4f);
  EXPECT_NEAR(cam.y, 80, 1e-4f);
  EXPECT_NEAR(cam.z, 10, 1e-3f);
}

TEST(MinimapFollow, RetargetMovesAtOnceAndFollowsTheHeadingWhenAsked) {
  TestWorld w;
  w.load(MINIMAP_SCENE);
  Object* cam = w.get("MapCam");
  auto* map = cam->get_component<MinimapFollow>();
  const Quat before = cam->node().rotation();
  map->set_target(w.get("Jeep"));
  EXPECT_EQ(map->get_target(), w.get("Jeep"));
  EXPECT_EQ(cam->node().position(), Vec3(-40, 80, 30));
  EXPECT_LT(math::angle_between(cam->node().rotation(), before), 0.1f)
      << "without follow_heading the view keeps its rotation";

  map->follow_heading = true;
  w.step(1, DT);
  // Looking straight down still, with the top of the view along the jeep's heading (+x).
  EXPECT_NEAR(glm::dot(cam->node().forward(), Vec3(0, -1, 0)), 1, 1e-4f);
  EXPECT_NEAR(glm::dot(cam->node().up(), Vec3(1, 0, 0)), 1, 1e-4f);

  map->set_target(nullptr);
  w.step(10, DT);
  EXPECT_EQ(cam->node().position(), Vec3(-40, 80, 30)) << "no target: the view stays";
}

// With a tag the map finds what the player moves: not the empty placeholder,
// the vehicle or walker that becomes active, and the last one left when its
// target goes; a mission's retarget holds until another one turns up.
TEST(MinimapFollow, WithATagFollowsWhatBecomesActive) {
  TestWorld w;
  w.load(R"({"objects": [
    {"name": "Placeholder", "tag": "Player", "position": [5, 0, 5]},
    {"name": "Car", "tag": "Player", "active": false, "position": [10, 0, 0],
     "components": [{"type": "WaypointPath", "points": [[0, 0, 0]]}]},
    {"name": "Walker", "tag": "Player", "active": false, "position": [0, 0, 20],
     "components": [{"type": "WaypointPath", "points": [[0, 0, 0]]}]},
    {"name": "Truck", "position": [-30, 0, 0],
     "components": [{"type": "WaypointPath", "points": [[0, 0, 0]]}]},
    {"name": "MapCam", "position": [0, 80, 0], "rotation": [90, 0, 0], "components": [
      {"type": "MinimapFollow", "target": "Placeholder", "follow_tag": "Player"}]}]})");
  auto* map = w.get("MapCam")->get_component<MinimapFollow>();
  const auto find = [&w](const char* name) {
    for (Object* r : w->roots())
      if (r->name() == name) return r;
    return static_cast<Object*>(nullptr);
  };
  w.step(1, DT);
  EXPECT_EQ(map->get_target(), find("Placeholder")) << "nothing to move yet: it stays";
  find("Car")->set_active(true);
  w.step(1, DT);
  EXPECT_EQ(map->get_target(), find("Car"));
  EXPECT_EQ(w.get("MapCam")->node().position(), Vec3(10, 80, 0));
  find("Walker")->set_active(true);
  w.step(1, DT);
  EXPECT_EQ(map->get_target(), find("Walker")) << "out of the car on foot";
  map->set_target(find("Truck"));
  w.step(5, DT);
  EXPECT_EQ(map->get_target(), find("Truck")) << "a mission's choice holds";
  find("Truck")->set_active(false);
  w.step(1, DT);
  EXPECT_EQ(map->get_target(), find("Walker")) << "the last active one in scene order";
}

}  // namespace
}  // namespace wh::test
