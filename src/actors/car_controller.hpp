#pragma once
// The drive controller of a car or truck: once per physics step it runs the
// gearbox, the engine and its effects and reads the driver's input, then
// turns the engine's torque into wheel torques (split between the axles and
// between the wheels of an axle by wheel speed), cuts the torque of spinning
// wheels, steers, brakes with a simple anti-lock rule and moves the visible
// wheels to their colliders. A disabled controller leaves the vehicle to
// the physics alone.
#include <cstdint>
#include <span>
#include <string>
#include <vector>

#include "actors/axle_info.hpp"
#include "actors/engine.hpp"
#include "actors/inputs.hpp"
#include "actors/lighting.hpp"
#include "actors/smoke.hpp"
#include "actors/sound.hpp"
#include "actors/transmission.hpp"
#include "platform/core/component.hpp"
#include "platform/physics/rigid_body.hpp"

namespace wh {

class CarController : public Component {
  WH_COMPONENT(CarController)
 public:
  // Wheel colliders take more sub-steps at low speed; both counts are the same here.
  static constexpr float SUBSTEP_SPEED_THRESHOLD = 5;
  static constexpr int SUBSTEPS_BELOW = 20;
  static constexpr int SUBSTEPS_ABOVE = 20;

  float Steering = 0;
  bool vehicleIsActive = false;
  std::vector<AxleInfo> axleInfos;
  Engine engine;
  Transmission transmission;
  Sound sound;
  Lighting lights;
  Smoke smoke;
  Inputs inputs;
  float debTorque = 0;
  float velocity = 0;  // signed forward speed
  float speed = 0;
  float previousSpeed = 0;
  int direction = 0;
  float speedSensitiveSteering = 7;
  float maxSteeringAngle = 42;
  float minSteeringAngle = 20;  // kept for the content; nothing reads it
  bool awd = true;
  bool brake = false;
  float maxAvailableTorque = 0;
  bool wheelSlip = false;
  int motorAxleCount = 0;
  float maxBrakeTorque = 30000;
  float brakeTorque = 0;
  bool abs = true;

  void describe(Fields& f) override;
  std::string check() const override;
  static void register_operations(Operations<CarController>& ops) {
    ops.add("Active", &CarController::Active);
  }
  void start() override;
  void fixed_update() override;

  void Active(bool state) { vehicleIsActive = state; }
  int countPoweredAxles();
  // One torque per entry: all of it to a single enabled entry; equal shares
  // when an enabled entry (nearly) stands still; otherwise the slower an
  // entry turns, the larger its share. Disabled entries get 0.
  static std::vector<float> TorqueSplit(const std::vector<bool>& enabled, std::vector<float> rpms,
                                        float availableTorque);
  // Stores and returns whether the wheel's surface spins clearly faster than the car moves.
  static bool DetectWheelSlip(WheelInfo& wheel, float speed);
  static bool wheel_spins(float radius, float rpm, float speed);
  // Each wheel's brake torque: a quarter of the request, or none for a wheel
  // that the anti-lock rule finds locking.
  struct BrakeShares {
    float left;
    float right;
  };
  static BrakeShares brake_shares(bool abs, float speed, float brakeTorque, float left_rpm,
                                  float right_rpm);
  void UpdateWheelVisuals(std::vector<AxleInfo>& axles);
  static void UpdateWheel(WheelInfo& wheel);

  // The radius of the first axle's left wheel (the gearbox's reference wheel).
  float first_wheel_radius() const;
  RigidBody* body() const { return body_.get(); }

 private:
  void measure_motion();
  void split_awd();
  void split_equal();
  void cut_spinning_wheels();
  void drive_axle(AxleInfo& axle);
  void brake_axle(AxleInfo& axle);

  Ref<RigidBody> body_;
  // Reused by the torque split every step.
  std::vector<uint8_t> enabled_scratch_;
  std::vector<float> rpm_scratch_;
  std::vector<float> torque_scratch_;
};

// The torque split on caller-owned buffers; `rpms` is overwritten with absolute values.
void split_torque(std::span<const uint8_t> enabled, std::span<float> rpms, float available,
                  std::span<float> out);

}  // namespace wh
