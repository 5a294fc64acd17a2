// The drive test scene and its vehicle selector: one vehicle driven at a
// time, the chase camera on it, the others parked.
#include "actors/vehicle_selector.hpp"

#include <gtest/gtest.h>

#include "actors/car_controller.hpp"
#include "platform/input/input.hpp"
#include "platform/physics/wheel_collider.hpp"
#include "support/test_world.hpp"

namespace wh::test {
namespace {

// Loads the scene by name for each test and keeps pointers to the selector and the camera. The
// five steps of 0.02 s let the scene run briefly before a test reads anything.
class DriveTestScene : public ::testing::Test {
 protected:
  void SetUp() override {
    std::string error;
    ASSERT_TRUE(w->load_scene_now("DriveTest", &error)) << error;
    selector = w.get("Selector")->get_component<VehicleSelector>();
    camera = w.get("DriveCam")->get_component<ChaseCamera>();
    w.step(5, 1.0f / 50);
  }
  // The path must name an existing object, because the lookup result is used directly.
  CarController* car(const char* path) { return w.get(path)->get_component<CarController>(); }
  Vec3 at(const char* path) { return w.get(path)->node().position(); }

  TestWorld w;
  VehicleSelector* selector = nullptr;
  ChaseCamera* camera = nullptr;
  // The order has to match the selector's own indices: the tests compare entry 0 with the starting
  // vehicle, entry 1 with the next, and pass 3 for the truck.
  const char* paths[4] = {"/Car", "/Jeep", "/CageTruck", "/TruckTrailer/Truck"};
};

TEST_F(DriveTestScene, DrivesOnlyTheSelectedVehicle) {
  for (int i = 0; i < 4; ++i) EXPECT_EQ(car(paths[i])->enabled(), i == 0) << paths[i];
  EXPECT_EQ(camera->target.get(), w.get("/Car"));
  Vec3 before[4];
  // Positions are taken before the throttle is set, so the distances below cover just the four
  // driven seconds.
  for (int i = 0; i < 4; ++i) before[i] = at(paths[i]);
  w->system<Input>().script().set_axis("Vertical", 1);
  w.run_for(4, 1.0f / 50);
  EXPECT_GT(at("/Car").z - before[0].z, 10) << "the selected car drives";
  for (int i = 1; i < 4; ++i)
    EXPECT_LT(glm::length(at(paths[i]) - before[i]), 0.5f) << paths[i] << " stays parked";
  const Vec3 cam = w.get("DriveCam")->node().position();
  EXPECT_LT(glm::length(cam - at("/Car")), 15) << "the camera follows";
}

TEST_F(DriveTestScene, TabSwitchesAndParksTheOneLeft) {
  Input& input = w->system<Input>();
  input.script().set_axis("Vertical", 1);
  w.run_for(3, 1.0f / 50);
  // The throttle is released before the switch, so the newly selected Jeep receives none, while
  // the car still has speed for its brakes to take off.
  input.script().set_axis("Vertical", 0);
  input.feed_key(Key::Tab, true);
  w.step(1, 1.0f / 50);
  // The key is down for one step and up for the next, which makes a single press: the index must
  // advance by exactly one.
  input.feed_key(Key::Tab, false);
  w.step(1, 1.0f / 50);
  EXPECT_EQ(selector->current, 1);
  EXPECT_FALSE(car("/Car")->enabled());
  EXPECT_TRUE(car("/Jeep")->enabled());
  EXPECT_EQ(camera->target.get(), w.get("/Jeep"));
  for (const AxleInfo& axle : car("/Car")->axleInfos) {
    EXPECT_EQ(axle.leftWheel.collider->motorTorque, 0) << "no drive left on the parked car";
    EXPECT_GT(axle.leftWheel.collider->brakeTorque, 0) << "its brakes hold it";
  }
  w.run_for(4, 1.0f / 50);
  EXPECT_LT(car("/Car")->body()->velocity.z, 0.2f) << "the parked car comes to rest";

  // Selecting by index jumps from 1 to 3 without passing 2. As 3 is the last of the four, Next
  // must then return to 0.
  selector->Select(3);
  EXPECT_TRUE(car("/TruckTrailer/Truck")->enabled());
  EXPECT_EQ(camera->target.get(), w.get("/TruckTrailer/Truck"));
  EXPECT_EQ(camera->distance, selector->cameraDistances[3]) << "further back for the long truck";
  selector->Next();
  EXPECT_EQ(selector->current, 0) << "Next wraps round";
}

}  // namespace
}  // namespace wh::test
