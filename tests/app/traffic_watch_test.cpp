// The autopilot's eye on the traffic: the gap to the vehicle in front, seen
// through real physics, and the driving it makes of that gap.
#include "app/autopilot/traffic_watch.hpp"

#include <gtest/gtest.h>

#include "app/autopilot/autopilot_route.hpp"
#include "app/autopilot/route_driver.hpp"
#include "platform/core/world.hpp"
#include "support/test_world.hpp"

namespace wh::test {
namespace {

// The truck at the origin heading +z; in front of it, in this order, its own
// trailer (jointed to it), an untagged wall and a traffic car whose back is
// at z = 28.
constexpr const char* ROAD = R"({"objects": [
  {"name": "Truck", "tag": "Player", "components": [
    {"type": "RigidBody", "useGravity": false}, {"type": "BoxCollider", "size": [2, 2, 4]}]},
  {"name": "Trailer", "tag": "PublicVehicle", "position": [0, 1, 8], "components": [
    {"type": "RigidBody", "useGravity": false}, {"type": "BoxCollider", "size": [2, 2, 3]},
    {"type": "BallJoint", "connectedBody": "Truck"}]},
  {"name": "Wall", "position": [0, 1, 14], "components": [
    {"type": "BoxCollider", "size": [3, 2, 0.4]}]},
  {"name": "Car", "tag": "PublicVehicle", "position": [0, 1, 30], "components": [
    {"type": "BoxCollider", "size": [2, 1.4, 4]}]}]})";

TEST(TrafficWatch, SeesTheVehicleAheadPastItsOwnTrailerAndTheScenery) {
  TestWorld w;
  w.load(ROAD);
  w.step();
  const Object& truck = *w.get("Truck");
  // The sphere's front touches the car's back: 28 - nose - radius.
  const float expected = 28 - TrafficWatch::NOSE - TrafficWatch::LOOK_RADIUS;
  EXPECT_NEAR(TrafficWatch::clear_ahead(w.world(), truck, 60), expected, 0.05f);
  EXPECT_EQ(TrafficWatch::clear_ahead(w.world(), truck, expected - 1), TrafficWatch::NOTHING);
  w.get("Car")->set_active(false);
  w.step();
  EXPECT_EQ(TrafficWatch::clear_ahead(w.world(), truck, 60), TrafficWatch::NOTHING);
}

TEST(RouteDriver, KeepsItsDistanceBehindTheTrafficAhead) {
  TestWorld w;
  w.load(R"({"objects": [{"name": "Route", "components": [{"type": "AutopilotRoute",
    "vehicle": "Route", "cruiseSpeed": 14, "points": [[0, 0, 500], [0, 0, 1000]]}]}]})");
  const auto& route = *w.get("Route")->get_component<AutopilotRoute>();
  struct Case {
    float speed, gap;
    int pedal;  // +1 throttle, 0 neither, -1 brake
    bool hard;  // the brake pressed fully
  };
  const Case cases[] = {
      {12, TrafficWatch::NOTHING, +1, false},
      {12, 40, +1, false},  // room for more than the cruise speed
      {12, 15, -1, false},  // closing in: ease off to (15 - 5) / 0.9
      {12, 7, -1, true},    // far too close for the speed
      {2, 4, -1, true},     // inside the stopping gap: come to a halt
      {0.1f, 4, 0, false},  // standing behind it: wait, do not reverse
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "speed " << c.speed << " gap " << c.gap);
    RouteDriver driver;
    const DriveAxes axes = driver.drive(route, Vec3(0), Vec3(0, 0, 1), c.speed, c.gap);
    EXPECT_EQ((axes.vertical > 0) - (axes.vertical < 0), c.pedal) << axes.vertical;
    if (c.hard) {
      EXPECT_FLOAT_EQ(axes.vertical, -1);
    }
    EXPECT_FALSE(axes.hand_brake);
  }
}

}  // namespace
}  // namespace wh::test
