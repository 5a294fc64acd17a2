// The city's generated traffic and pedestrians: enough of them, and with
// every district on they keep moving while a car of each block loop passes
// every corner of it: no two cars wait for each other for good at a
// junction, and nobody stands still on the pavement.
#include <gtest/gtest.h>

#include <map>
#include <vector>

#include "actors/pedestrian.hpp"
#include "actors/vehicle_sensor.hpp"
#include "platform/paths/waypoint_mover.hpp"
#include "support/test_world.hpp"

namespace wh::test {
namespace {

TEST(CityTraffic, EveryDistrictKeepsMovingForMinutes) {
  TestWorld w;
  w.load(R"({"objects": [{"name": "CityLife", "template": "CityLife"}]})");
  Object* traffic = w.get("/CityLife/Traffic");
  ASSERT_TRUE(traffic);
  for (Object* district : traffic->children()) district->set_active(true);
  w.step();

  std::vector<VehicleSensor*> sensors;
  std::vector<Pedestrian*> walkers;
  traffic->get_components_in_children(sensors);
  traffic->get_components_in_children(walkers);
  EXPECT_GE(sensors.size(), 60u);
  EXPECT_GE(walkers.size(), 80u);

  std::vector<WaypointMover*> movers;
  for (VehicleSensor* s : sensors) movers.push_back(s->mySpline.get());
  for (Pedestrian* p : walkers) movers.push_back(p->mySPline.get());
  std::map<const WaypointMover*, float> still;  // seconds each has stood so far
  float longest = 0;
  const float dt = 1.0f / 30;
  // Three cars 150 m apart at 8 m/s: some car of each loop at every corner within 19 s.
  for (int frame = 0; frame < 30 * 30; ++frame) {
    w.step(1, dt);
    for (WaypointMover* m : movers) {
      ASSERT_TRUE(m);
      float& s = still[m];
      s = m->speed > 0 ? 0 : s + dt;
      longest = std::max(longest, s);
    }
  }
  // A car waits 2 or 3 s after the one in front has gone, a pedestrian 3 to 6.
  EXPECT_LT(longest, 10) << "something waits for good";
}

}  // namespace
}  // namespace wh::test
