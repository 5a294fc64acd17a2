// The driving input record of a car: clamps, direction, the hand brake and
// the two held-key switches, written into a real CarController.
#include "actors/inputs.hpp"

#include <gtest/gtest.h>

#include "actors/car_controller.hpp"
#include "platform/input/input.hpp"
#include "platform/input/virtual_input.hpp"
#include "support/test_world.hpp"

namespace wh::test {
namespace {

// The tests feed driving input to a car's input record and check what one call of Main writes into
// the record and the car. Each starts with a bare car whose component is disabled, so the record
// changes when the test calls Main and not as a side effect of stepping. Axes and the hand brake
// come through the virtual controls, and the two switches through fed keyboard keys.
class InputsTest : public ::testing::Test {
 protected:
  void SetUp() override {
    tw.load(R"({"objects": [{"name": "Car"}]})");
    car = tw->find("Car")->add_component<CarController>();
    car->set_enabled(false);  // only the record is under test
    tw.step();
  }
  // What an on-screen driving control reports.
  void control(std::string_view name, float value) {
    tw->system<VirtualInput>().set_axis(this, name, value, true);
  }

  TestWorld tw;
  CarController* car = nullptr;
};

struct AxisCase {
  float horizontal, vertical;
  float x, y, direction;
};

TEST_F(InputsTest, AxesAreClampedAndDirectionIsTheSignOfTheThrottle) {
  // The direction has no dead zone: a throttle of 0.0001 already gives 1, -0.0001 gives -1, and
  // exactly 0 gives 0.
  const AxisCase cases[] = {
      {1.7f, -2.5f, 1, -1, -1},        {-3, 4, -1, 1, 1},          {0.3f, 0, 0.3f, 0, 0},
      {-0.2f, 1e-4f, -0.2f, 1e-4f, 1}, {0, -1e-4f, 0, -1e-4f, -1},
  };
  for (const AxisCase& k : cases) {
    control("Horizontal", k.horizontal);
    control("Vertical", k.vertical);
    car->inputs.Main(*car);
    EXPECT_FLOAT_EQ(car->inputs.xAxis, k.x) << k.horizontal;
    EXPECT_FLOAT_EQ(car->inputs.yAxis, k.y) << k.vertical;
    EXPECT_FLOAT_EQ(car->inputs.direction, k.direction) << k.vertical;
  }
}

TEST_F(InputsTest, HandBrakeGivesFullTorqueWhileHeldAndNoneOnceReleased) {
  control("Jump", 1);
  for (int i = 0; i < 3; ++i) {
    // Clearing the torque before each call proves that every call writes it while the brake is
    // held, not just the first.
    car->brakeTorque = 0;
    car->inputs.Main(*car);
    EXPECT_TRUE(car->brake);
    EXPECT_FLOAT_EQ(car->brakeTorque, car->maxBrakeTorque);
  }
  control("Jump", 0);
  car->inputs.Main(*car);
  EXPECT_FALSE(car->brake);
  // The loop left the torque at its maximum, so this 0 has to come from Main itself.
  EXPECT_FLOAT_EQ(car->brakeTorque, 0);
}

TEST_F(InputsTest, HeldQAndEFlipTheirSwitchesOnEveryCall) {
  const bool awd = car->awd;
  const bool abs = car->abs;
  tw->system<Input>().feed_key(Key::Q, true);
  // The step lets the fed key reach the input state before Main reads it.
  tw.step();
  car->inputs.Main(*car);
  EXPECT_NE(car->awd, awd);
  // No step runs between the two calls, so the same held key is seen twice and the second flip
  // undoes the first.
  car->inputs.Main(*car);
  EXPECT_EQ(car->awd, awd) << "held, not pressed: flips again";
  EXPECT_EQ(car->abs, abs);
  tw->system<Input>().feed_key(Key::Q, false);
  tw->system<Input>().feed_key(Key::E, true);
  tw.step();
  car->inputs.Main(*car);
  EXPECT_EQ(car->awd, awd);
  EXPECT_NE(car->abs, abs);
}

}  // namespace
}  // namespace wh::test
