// Each vehicle template on the real physics: on a long flat road at full
// throttle it shifts up through the gears to a plausible top speed and stays
// upright and straight; it takes a full-lock turn at city speed without
// rolling over; the hand brake stops it; in reverse it goes no faster than its
// engine turns.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <string>

#include "actors/car_controller.hpp"
#include "platform/input/input.hpp"
#include "support/test_world.hpp"

namespace wh::test {
namespace {

struct Vehicle {
  const char* name;
  const char* driven;      // the object with the CarController
  float min_top, max_top;  // m/s
};

const Vehicle VEHICLES[] = {
    {"Car", "/Car", 25, 40},
    {"Jeep", "/Jeep", 22, 36},
    {"CageTruck", "/CageTruck", 18, 30},
    {"TruckTrailer", "/TruckTrailer/Truck", 16, 28},
};

// A flat road of 200 m tiles from z0 to z1 (the ground casts of the wheels stay
// precise on tiles of this size).
std::string road_tiles(int z0, int z1) {
  std::string out;
  for (int z = z0; z < z1; z += 200) {
    if (!out.empty()) out += ", ";
    out += R"({"name": "Road)" + std::to_string(z) + R"(", "position": [0, -0.5, )" +
           std::to_string(z + 100) +
           R"(], "components": [{"type": "BoxCollider", "size": [200, 1, 200]}]})";
  }
  return out;
}

class VehicleTemplate : public ::testing::TestWithParam<Vehicle> {
 protected:
  void SetUp() override { load(""); }
  // The vehicle on the road at the origin facing north, with `extra` objects
  // (JSON, each followed by a comma) beside it.
  void load(const std::string& extra) {
    const std::string name = GetParam().name;
    w.load(R"({"objects": [)" + road_tiles(-200, 3000) + R"(, )" + extra + R"(
      {"name": "SkidMarks", "components": [{"type": "SkidMarks"}]},
      {"name": ")" +
           name + R"(", "template": ")" + name + R"(", "position": [0, 0.7, 0]}]})");
    Object* o = w.get(GetParam().driven);
    ASSERT_NE(o, nullptr);
    car = o->get_component<CarController>();
    ASSERT_NE(car, nullptr);
    w.run_for(1, DT);  // settle on the suspension
  }
  void stick(float vertical, float horizontal = 0) {
    w->system<Input>().script().set_axis("Vertical", vertical);
    w->system<Input>().script().set_axis("Horizontal", horizontal);
  }
  void hand_brake(bool on) { w->system<Input>().script().set_axis("Jump", on ? 1.0f : 0.0f); }
  float up() const { return car->node().up().y; }
  // Accelerates until `speed` (m/s); false if it is not reached in a minute.
  bool reach(float speed) {
    for (int i = 0; i < 60 * 50 && car->speed < speed; ++i) w->step(DT);
    return car->speed >= speed;
  }

  static constexpr float DT = 1.0f / 50;
  TestWorld w;
  CarController* car = nullptr;
};

TEST_P(VehicleTemplate, ReachesAPlausibleTopSpeedThroughTheGearsAndStaysStraight) {
  const Vec3 start = car->node().position();
  stick(1);
  float top = 0;
  float lowest_up = 1;
  float worst_heading = 0;
  int highest_gear = 0;
  float time_to_50 = -1;
  std::string gears;
  for (int i = 0; i < 45 * 50; ++i) {
    w->step(DT);
    top = std::max(top, car->speed);
    lowest_up = std::min(lowest_up, up());
    worst_heading = std::max(worst_heading, std::fabs(math::delta_angle(0, car->node().euler().y)));
    if (car->transmission.gear > highest_gear) {
      highest_gear = car->transmission.gear;
      gears +=
          std::to_string(highest_gear - 1) + "@" + std::to_string(int(car->speed * 3.6f)) + " ";
    }
    if (time_to_50 < 0 && car->speed * 3.6f >= 50) time_to_50 = float(i) * DT;
  }
  const Vec3 end = car->node().position();
  const float drift = std::fabs(end.x - start.x);
  const float travelled = end.z - start.z;
  std::printf(
      "%s: top %.1f m/s (%.0f km/h), 0-50 km/h %.1f s, gears (km/h) %s; %.0f m with %.1f m "
      "drift, heading off by %.2f deg at most\n",
      GetParam().name, top, top * 3.6f, time_to_50, gears.c_str(), travelled, drift, worst_heading);
  EXPECT_GE(top, GetParam().min_top);
  EXPECT_LE(top, GetParam().max_top);
  EXPECT_EQ(highest_gear, int(car->transmission.gearRatios.size()) - 1) << "up to top gear";
  EXPECT_GT(lowest_up, 0.95f) << "upright at full throttle";
  // Straight on a straight road without steering: over the whole run the
  // heading wanders by a degree or so, which a driver never notices.
  EXPECT_LT(worst_heading, 2.0f);
  EXPECT_LT(drift, 0.02f * travelled);
  EXPECT_GT(time_to_50, 0);
  EXPECT_LT(time_to_50, 15);
}

TEST_P(VehicleTemplate, TurnsAtFullLockAtCitySpeedWithoutRollingOver) {
  for (float kmh : {50.0f, 70.0f}) {
    SetUp();
    stick(1);
    if (!reach(kmh / 3.6f)) {
      ADD_FAILURE() << "does not reach " << kmh << " km/h";
      continue;
    }
    float lowest_up = 1;
    const float yaw0 = car->node().euler().y;
    stick(0.5f, 1);
    for (int i = 0; i < 5 * 50; ++i) {
      w->step(DT);
      lowest_up = std::min(lowest_up, up());
    }
    const float turned = std::fabs(math::delta_angle(yaw0, car->node().euler().y));
    std::printf("%s: full lock at %.0f km/h: lowest up %.2f, still at %.0f km/h, turned %.0f deg\n",
                GetParam().name, kmh, lowest_up, car->speed * 3.6f, turned);
    EXPECT_GT(lowest_up, 0.8f) << "at " << kmh << " km/h";
    EXPECT_GT(turned, 20) << "it does turn";
  }
}

TEST_P(VehicleTemplate, HandBrakeStopsIt) {
  stick(1);
  ASSERT_TRUE(reach(15));
  stick(0);
  hand_brake(true);
  float stopped_after = -1;
  float lowest_up = 1;
  for (int i = 0; i < 15 * 50 && stopped_after < 0; ++i) {
    w->step(DT);
    lowest_up = std::min(lowest_up, up());
    if (car->speed < 0.1f) stopped_after = float(i) * DT;
  }
  std::printf("%s: hand brake from 54 km/h stops in %.1f s\n", GetParam().name, stopped_after);
  EXPECT_GE(stopped_after, 0) << "stops";
  EXPECT_LT(stopped_after, 8);
  EXPECT_GT(lowest_up, 0.9f);
}

// Full throttle into a wall until the body has long come to rest (and would
// fall asleep), then reverse: the vehicle must back away.
TEST_P(VehicleTemplate, BacksAwayFromAWallAfterPushingAgainstIt) {
  load(R"({"name": "Wall", "position": [0, 3, 30], "components": [
            {"type": "BoxCollider", "size": [40, 6, 2]}]},)");
  stick(1);
  w.run_for(10, DT);
  const float pinned_z = car->node().position().z;
  ASSERT_GT(pinned_z, 10) << "reached the wall";
  ASSERT_LT(car->speed, 0.5f) << "held by the wall";
  stick(-1);
  w.run_for(6, DT);
  const float backed = pinned_z - car->node().position().z;
  std::printf("%s: backed %.1f m away from the wall in 6 s\n", GetParam().name, backed);
  EXPECT_GT(backed, 5) << "reverses away from the wall";
  EXPECT_EQ(car->transmission.gear, Transmission::REVERSE);
}

// Full reverse from rest: the vehicle's speed levels off where the engine, in the reverse gear,
// reaches its top rpm (the drive is cut beyond it), about 40 km/h for each template.
TEST_P(VehicleTemplate, ReverseTopsOutWhereTheEngineReachesItsTopRpm) {
  const Transmission& t = car->transmission;
  const float limit = car->engine.maxRpm / std::fabs(t.ratio_of(Transmission::REVERSE)) /
                      t.finalGearRatio * car->first_wheel_radius() * 0.10472f;
  stick(-1);
  float top = 0;
  for (int i = 0; i < 12 * 50; ++i) {
    w->step(DT);
    top = std::max(top, -car->velocity);
  }
  std::printf("%s: reverse top %.1f m/s (%.0f km/h), engine limit %.1f m/s\n", GetParam().name, top,
              top * 3.6f, limit);
  EXPECT_EQ(t.gear, Transmission::REVERSE);
  EXPECT_GT(top, 0.85f * limit) << "reaches the limit";
  EXPECT_LT(top, 1.1f * limit) << "and goes no faster";
}

// No input on flat ground: after settling on its springs the vehicle stays
// where it is (no creep along the body's tilt).
TEST_P(VehicleTemplate, StandsStillWithNoInputOnFlatGround) {
  w.run_for(2, DT);
  const Vec3 start = car->node().position();
  float fastest = 0;
  for (int i = 0; i < 30 * 50; ++i) {
    w->step(DT);
    fastest = std::max(fastest, car->speed);
  }
  const Vec3 moved = car->node().position() - start;
  const float drift = std::hypot(moved.x, moved.z);
  std::printf("%s: drifted %.3f m in 30 s, fastest %.3f m/s\n", GetParam().name, drift, fastest);
  EXPECT_LT(drift, 0.05f);
  EXPECT_LT(fastest, 0.05f);
}

INSTANTIATE_TEST_SUITE_P(Templates, VehicleTemplate, ::testing::ValuesIn(VEHICLES),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace wh::test
