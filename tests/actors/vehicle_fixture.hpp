#pragma once
// A small four-wheeled test car on a flat ground, as scene text: front axle
// steering, rear axle driven (unless the test says otherwise), rear lights,
// an exhaust and engine and turbo sounds.
#include <string>
#include <string_view>

#include "actors/car_controller.hpp"
#include "support/test_world.hpp"

namespace wh::test {

struct TestCar {
  bool front_motor = false;
  bool rear_motor = true;
  // Extra fields of the CarController, as JSON members ("\"abs\": false").
  std::string controller_fields;
  float height = 0.55f;      // of the body's origin above the ground
  bool skid_makers = false;  // a SkidMaker on each wheel and the scene's SkidMarks
  bool trailer = false;      // a two-axle trailer on a ball joint behind the car
  // Replaces the flat ground (JSON objects, comma-separated).
  std::string ground;
};

std::string test_car_scene(const TestCar& car = {});

// The car of a loaded test scene.
CarController& test_car(TestWorld& w);

// Gives the gearbox what it reads from a moving car, without the physics.
void set_motion(CarController& car, float velocity, float axle_rpm);

}  // namespace wh::test
