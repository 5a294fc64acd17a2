/*
 * Assembles a JSON scene by joining text fragments, then gives tests a handle on the loaded car.
 * The fragments depend on one another for commas and closing brackets, and on shared wheel names
 * for their paths, so a change in one usually needs a matching change where it is joined. A test
 * loads the text into its world first, looks the controller up next, and may then overwrite the
 * motion values by hand.
 */
#include "vehicle_fixture.hpp"

#include <gtest/gtest.h>

#include <cmath>

namespace wh::test {

namespace {

std::string num(float v) {
  return std::to_string(v);
}

// Yields two sibling objects, not one: the collider, then a mesh named with the suffix Visual.
// "FL" gives "FL" and "FLVisual", the names that axle() builds its paths from.
std::string wheel(const std::string& name, float x, float z, bool skid) {
  const std::string skid_maker =
      skid ? R"(, {"type": "SkidMaker", "SKID_FX_SPEED": 2, "MAX_SKID_INTENSITY": 8})" : "";
  return R"({"name": ")" + name + R"(", "position": [)" + num(x) + ", 0, " + num(z) +
         R"(], "components": [{"type": "WheelCollider", "radius": 0.35, "mass": 20,
            "suspensionDistance": 0.25})" +
         skid_maker + R"(]},
          {"name": ")" +
         name + R"(Visual", "components": [{"type": "MeshRenderer", "mesh": "cylinder"}]})";
}

// The returned object is left open on purpose: only the inner wheel objects are closed. The caller
// appends further members such as "motor", or just the closing brace.
std::string axle(const std::string& root, const std::string& l, const std::string& r) {
  return R"({"leftWheel": {"collider": ")" + root + "/" + l + R"(", "visual": ")" + root + "/" + l +
         R"(Visual"}, "rightWheel": {"collider": ")" + root + "/" + r + R"(", "visual": ")" + root +
         "/" + r + R"(Visual"})";
}

// Starts with a comma because it is appended straight after the car object. The joint anchor lies
// at z -5.2 + 2.75 = -2.45, which is 0.35 behind the car's box, whose rear face is at -2.1.
std::string trailer() {
  return R"(,
    {"name": "Trailer", "position": [0, 0.55, -5.2], "components": [
      {"type": "RigidBody", "mass": 800, "automaticCenterOfMass": false, "centerOfMass": [0, 0, 0]},
      {"type": "BoxCollider", "center": [0, 0.4, 0], "size": [1.8, 0.6, 4]},
      {"type": "BallJoint", "connectedBody": "Car", "anchor": [0, 0.3, 2.75]},
      {"type": "TrailerController", "trailerAxleInfos": [)" +
         axle("Trailer", "TL1", "TR1") + "}, " + axle("Trailer", "TL2", "TR2") + R"(}]}],
     "children": [)" +
         wheel("TL1", -0.8f, 0.6f, false) + ", " + wheel("TR1", 0.8f, 0.6f, false) + ", " +
         wheel("TL2", -0.8f, -1.2f, false) + ", " + wheel("TR2", 0.8f, -1.2f, false) + "]}";
}

// Tiles of 200 m: the wheels' ground casts stay precise on boxes of this size.
std::string flat_ground() {
  std::string out;
  // Seven tiles, centred from z -300 to 900, cover -400 to 1000 without a gap. A centre at y -0.5
  // with height 1 puts the top face at 0.
  for (int z = -400; z < 1000; z += 200) {
    if (!out.empty()) out += ", ";
    out += R"({"name": "Ground)" + std::to_string(z) + R"(", "position": [0, -0.5, )" +
           std::to_string(z + 100) +
           R"(], "components": [{"type": "BoxCollider", "size": [200, 1, 200]}]})";
  }
  return out;
}

}  // namespace

std::string test_car_scene(const TestCar& car) {
  const std::string front = car.front_motor ? "true" : "false";
  const std::string rear = car.rear_motor ? "true" : "false";
  // The separating comma is added here, so callers pass bare members without a leading comma.
  const std::string extra = car.controller_fields.empty() ? "" : ", " + car.controller_fields;
  // A replacement ground must not end in a comma, since the car object is joined on with one.
  const std::string ground = car.ground.empty() ? flat_ground() : car.ground;
  const std::string skid_marks =
      car.skid_makers ? R"({"name": "SkidMarks", "components": [{"type": "SkidMarks"}]},)" : "";
  const bool s = car.skid_makers;
  return R"({"objects": [)" + skid_marks + ground + R"(,
    {"name": "Car", "position": [0, )" +
         num(car.height) + R"(, 0], "components": [
      {"type": "RigidBody", "mass": 1200, "automaticCenterOfMass": false, "centerOfMass": [0, 0, 0]},
      {"type": "BoxCollider", "center": [0, 0.35, 0], "size": [1.8, 0.6, 4.2]},
      {"type": "CarController",
       "axleInfos": [)" +
         axle("Car", "FL", "FR") + R"(, "motor": )" + front +
         R"(, "steering": true, "steerCoeff": 1}, )" + axle("Car", "RL", "RR") + R"(, "motor": )" +
         rear + R"(}],
       "engine": {"sound": "Car/EngineSound", "turbine": {"sound": "Car/TurboSound"}},
       "lights": {"rearLeft": "Car/RearLeft", "rearRight": "Car/RearRight"},
       "smoke": {"exhaust": "Car/Exhaust"})" +
         extra + R"(}],
     "children": [)" +
         wheel("FL", -0.8f, 1.3f, s) + ", " + wheel("FR", 0.8f, 1.3f, s) + ", " +
         wheel("RL", -0.8f, -1.3f, s) + ", " + wheel("RR", 0.8f, -1.3f, s) + R"(,
       {"name": "RearLeft", "position": [-0.6, 0.4, -2.1],
        "components": [{"type": "Light", "lightType": "Point", "intensity": 1}]},
       {"name": "RearRight", "position": [0.6, 0.4, -2.1],
        "components": [{"type": "Light", "lightType": "Point", "intensity": 1}]},
       {"name": "Exhaust", "position": [0.5, 0.1, -2.1], "rotation": [0, 180, 0],
        "components": [{"type": "ParticleEmitter"}]},
       {"name": "EngineSound", "components": [{"type": "AudioSource", "clip": "engine", "loop": true}]},
       {"name": "TurboSound", "components": [{"type": "AudioSource", "clip": "turbo", "loop": true}]}
     ]})" +
         (car.trailer ? trailer() : "") + "]}";
}

CarController& test_car(TestWorld& w) {
  Object* o = w.get("Car");
  CarController* c = o ? o->get_component<CarController>() : nullptr;
  if (!c) {
    // The function returns a reference, so there is no value to give back when the car is absent.
    // The failure is recorded before the whole test process ends.
    ADD_FAILURE() << "no CarController on Car";
    std::abort();
  }
  return *c;
}

// Speed is the magnitude and direction the sign, with zero counted as forward: -2 gives speed 2
// and direction -1. The rpm goes to each axle, driven or not, exactly as passed, so its sign does
// not follow the velocity.
void set_motion(CarController& car, float velocity, float axle_rpm) {
  car.velocity = velocity;
  car.speed = std::fabs(velocity);
  car.direction = velocity < 0 ? -1 : 1;
  for (AxleInfo& axle : car.axleInfos) axle.axleRpm = axle_rpm;
}

}  // namespace wh::test
