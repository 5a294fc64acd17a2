// The shared world as vehicles meet it: each vehicle template crosses the river
// by the bridge at speed (up the ramp, over the deck, down the far side), and
// the world is walled all round, so nothing drives off its edge.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <string>

#include "actors/car_controller.hpp"
#include "platform/input/input.hpp"
#include "platform/physics/physics.hpp"
#include "support/test_world.hpp"

namespace wh::test {
namespace {

struct Vehicle {
  const char* name;
  const char* driven;  // the object with the CarController
};

// The river runs from x 280 to 320 under the east road (z 60); the deck is 0.7 m high.
constexpr float RIVER_X0 = 280, RIVER_X1 = 320, ROAD_Z = 60, DECK_TOP = 0.7f;
constexpr float RAMP_FOOT_W = 264, RAMP_FOOT_E = 336;

class BridgeCrossing : public ::testing::TestWithParam<Vehicle> {
 protected:
  static constexpr float DT = 1.0f / 50;
  TestWorld w;
};

TEST_P(BridgeCrossing, CrossesTheRiverAtSpeed) {
  const std::string name = GetParam().name;
  w.load(R"({"objects": [{"name": "World", "template": "World"},
    {"name": ")" +
         name + R"(", "template": ")" + name +
         R"(", "position": [150, 0.7, 60], "rotation": [0, 90, 0]}]})");
  CarController* car = w.get(GetParam().driven)->get_component<CarController>();
  ASSERT_NE(car, nullptr);
  w.run_for(1, DT);
  w->system<Input>().script().set_axis("Vertical", 1);

  float speed_at_foot = -1;
  float slowest = 1e9f;
  float lowest_over_water = 1e9f;
  float widest = 0;
  bool crossed = false;
  for (int i = 0; i < 60 * 50 && !crossed; ++i) {
    w->step(DT);
    const Vec3 p = car->node().position();
    widest = std::max(widest, std::abs(p.z - ROAD_Z));
    if (speed_at_foot < 0 && p.x >= RAMP_FOOT_W) speed_at_foot = car->speed;
    if (speed_at_foot >= 0) slowest = std::min(slowest, car->speed);
    if (p.x > RIVER_X0 && p.x < RIVER_X1) lowest_over_water = std::min(lowest_over_water, p.y);
    crossed = p.x > RAMP_FOOT_E + 10;
  }
  std::printf("%s: %.1f m/s at the ramp, %.1f m/s at the slowest, lowest %.2f m over the water\n",
              name.c_str(), speed_at_foot, slowest, lowest_over_water);
  ASSERT_TRUE(crossed) << "reaches the far bank within a minute";
  EXPECT_GT(speed_at_foot, 10) << "comes to the bridge at speed";
  EXPECT_GT(slowest, 0.8f * speed_at_foot) << "the ramps and the deck do not stop it";
  EXPECT_GT(lowest_over_water, DECK_TOP) << "drives on the deck, not through it";
  EXPECT_LT(widest, 5) << "stays on the road";
}

// Rays from just inside the ground's edge outward, every few metres all round
// and at wheel and roof height, all meet a wall before the edge.
TEST(WorldEdges, TheWorldIsWalledAllRound) {
  TestWorld w;
  w.load(R"({"objects": [{"name": "World", "template": "World"}]})");
  w.step();
  Physics& physics = w->system<Physics>();
  constexpr float X0 = -620, X1 = 620, Z0 = -420, Z1 = 420, INSET = 6;
  struct Side {
    const char* name;
    Vec3 from, along, out;
    float length;
  };
  const Side sides[] = {
      {"west", {X0 + INSET, 0, Z0}, {0, 0, 1}, {-1, 0, 0}, Z1 - Z0},
      {"east", {X1 - INSET, 0, Z0}, {0, 0, 1}, {1, 0, 0}, Z1 - Z0},
      {"south", {X0, 0, Z0 + INSET}, {1, 0, 0}, {0, 0, -1}, X1 - X0},
      {"north", {X0, 0, Z1 - INSET}, {1, 0, 0}, {0, 0, 1}, X1 - X0},
  };
  for (const Side& side : sides) {
    int gaps = 0;
    for (float a = 0; a <= side.length && gaps < 3; a += 5)  // a few gaps tell enough
      for (float height : {0.5f, 2.5f}) {
        const Vec3 origin = side.from + side.along * a + Vec3(0, height, 0);
        const bool walled = physics.raycast(origin, side.out, INSET).has_value();
        gaps += walled ? 0 : 1;
        EXPECT_TRUE(walled) << side.name << " edge open at " << origin.x << ", " << origin.z
                            << " height " << height;
      }
  }
}

INSTANTIATE_TEST_SUITE_P(Templates, BridgeCrossing,
                         ::testing::Values(Vehicle{"Car", "/Car"}, Vehicle{"Jeep", "/Jeep"},
                                           Vehicle{"CageTruck", "/CageTruck"},
                                           Vehicle{"TruckTrailer", "/TruckTrailer/Truck"}),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace wh::test
