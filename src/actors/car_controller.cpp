/*
 * Turns the driver's input into torque, steering and braking on the wheel colliders once per
 * physics step. The helper objects run first, each with the whole controller at hand; then the
 * car's motion is measured, and the available torque, steering angle and axle speeds are worked
 * out. A split writes torques into the axle and wheel records, the slip test zeroes some of them,
 * and drive_axle copies the result to the colliders, so these stages must keep their order. The
 * split is a free function on plain buffers, used both between the axles and between the two
 * wheels of one axle.
 */
#include "actors/car_controller.hpp"

#include <cmath>

#include "platform/core/object.hpp"

namespace wh {

WH_REGISTER_COMPONENT(CarController)

namespace {
constexpr float RPM_TO_RAD_PER_S = 0.10472f;  // 2 pi / 60

void configure_substeps(WheelInfo& wheel) {
  if (WheelCollider* c = wheel.collider.get())
    c->ConfigureVehicleSubsteps(CarController::SUBSTEP_SPEED_THRESHOLD,
                                CarController::SUBSTEPS_BELOW, CarController::SUBSTEPS_ABOVE);
}

// A wheel without a collider counts as standing still. The sign is dropped, so rolling backward
// counts like rolling forward.
float abs_rpm(const WheelInfo& wheel) {
  const WheelCollider* c = wheel.collider.get();
  return c ? std::fabs(c->rpm) : 0.0f;
}

bool grounded(const WheelInfo& wheel) {
  const WheelCollider* c = wheel.collider.get();
  return c && c->isGrounded;
}
}  // namespace

void CarController::describe(Fields& f) {
  f("Steering", Steering)("vehicleIsActive", vehicleIsActive)("axleInfos", axleInfos)(
      "engine", engine)("transmission", transmission)("sound", sound)("lights", lights)(
      "smoke", smoke)("inputs", inputs)("debTorque", debTorque)("velocity", velocity)(
      "speed", speed)("previousSpeed", previousSpeed)("direction", direction)(
      "speedSensitiveSteering", speedSensitiveSteering)("maxSteeringAngle", maxSteeringAngle)(
      "minSteeringAngle", minSteeringAngle)("awd", awd)("brake", brake)(
      "maxAvailableTorque", maxAvailableTorque)("wheelSlip", wheelSlip)(
      "motorAxleCount", motorAxleCount)("maxBrakeTorque", maxBrakeTorque)("brakeTorque",
                                                                          brakeTorque)("abs", abs);
}

// Returns the first problem found, or an empty string. The rest of the class leans on these rules,
// for instance on the gear being a valid index.
std::string CarController::check() const {
  if (axleInfos.empty()) return "CarController needs at least one axle in axleInfos";
  int driven = 0;
  for (const AxleInfo& axle : axleInfos) driven += axle.motor ? 1 : 0;
  // The gearbox averages the driven axles' speed, so a car without one cannot be driven.
  if (driven == 0) return "CarController needs at least one driven axle (an axle with motor true)";
  if (transmission.gearRatios.size() < 3)
    return "CarController transmission.gearRatios needs reverse, neutral and at least one forward "
           "gear";
  if (transmission.gear < 0 || transmission.gear >= int(transmission.gearRatios.size()))
    return "CarController transmission.gear must index transmission.gearRatios";
  if (engine.powerArray.empty()) return "CarController engine.powerArray must not be empty";
  // Written as a negated comparison so that NaN is refused too.
  if (!(engine.maxRpm > 0)) return "CarController engine.maxRpm must be positive";
  if (engine.hasTurbine && !(engine.turbine.maxRpm > 0))
    return "CarController engine.turbine.maxRpm must be positive";
  if (!object().get_component<RigidBody>()) return "CarController needs a RigidBody on its object";
  return {};
}

void CarController::start() {
  body_ = object().get_component<RigidBody>();
  motorAxleCount = countPoweredAxles();
}

// Does more than count: it also sets the sub-steps of the wheels it passes. fixed_update calls it
// again in each step, so a changed axle list or motor flag is picked up without a restart.
int CarController::countPoweredAxles() {
  int count = 0;
  for (AxleInfo& axle : axleInfos) {
    configure_substeps(axle.leftWheel);
    configure_substeps(axle.rightWheel);
    if (axle.motor) ++count;
  }
  return count;
}

void CarController::fixed_update() {
  // The gearbox and the engine see the input of the previous step.
  transmission.Main(*this);
  engine.Main(*this);
  sound.Main(*this);
  lights.Main(*this);
  smoke.Main(*this);
  inputs.Main(*this);
  // Any input wakes a parked vehicle, whatever the torques work out to this step.
  if (RigidBody* rb = body_.get(); rb && (inputs.xAxis != 0 || inputs.yAxis != 0 || brake))
    rb->WakeUp();

  motorAxleCount = countPoweredAxles();
  // Must come before measure_motion, which overwrites speed.
  previousSpeed = speed;
  measure_motion();

  // In reverse gear the pedal axis is negated, so a full pull back, -1, yields toWheelTorque
  // itself, with whatever sign the gearbox gave it.
  maxAvailableTorque = transmission.toWheelTorque *
                       (transmission.gear == Transmission::REVERSE ? -inputs.yAxis : inputs.yAxis);
  // The steering range narrows with speed: full lock at standstill.
  Steering = maxSteeringAngle / ((speed / 100.0f) * speedSensitiveSteering + 1.0f) * inputs.xAxis;
  // An average of absolute speeds, so two wheels turning in opposite directions do not cancel out
  // to a standing axle.
  for (AxleInfo& axle : axleInfos)
    axle.axleRpm = (abs_rpm(axle.leftWheel) + abs_rpm(axle.rightWheel)) * 0.5f;

  if (awd)
    split_awd();
  else
    split_equal();
  cut_spinning_wheels();
  for (AxleInfo& axle : axleInfos) drive_axle(axle);
  UpdateWheelVisuals(axleInfos);
}

void CarController::measure_motion() {
  const RigidBody* rb = body_.get();
  const Vec3 world_velocity = rb ? rb->velocity : Vec3(0);
  // Only motion along the car's own forward axis counts; a car sliding straight sideways has speed
  // 0. At standstill the direction is 1.
  velocity = node().inverse_transform_direction(world_velocity).z;
  direction = velocity < 0 ? -1 : 1;
  speed = std::fabs(velocity);
}

// Splits twice with the same rule: first the available torque between the driven axles, then each
// axle's torque between its wheels. The slower axle or wheel gets the larger part, which moves
// torque away from one that is spinning up.
void CarController::split_awd() {
  const size_t n = axleInfos.size();
  enabled_scratch_.resize(n);
  rpm_scratch_.resize(n);
  torque_scratch_.resize(n);
  for (size_t i = 0; i < n; ++i) {
    enabled_scratch_[i] = axleInfos[i].motor ? 1 : 0;
    rpm_scratch_[i] = axleInfos[i].axleRpm;
  }
  split_torque(enabled_scratch_, rpm_scratch_, maxAvailableTorque, torque_scratch_);
  for (size_t i = 0; i < n; ++i)
    if (axleInfos[i].motor) axleInfos[i].torque = torque_scratch_[i];

  debTorque = 0;
  const uint8_t both[2] = {1, 1};
  for (AxleInfo& axle : axleInfos) {
    const WheelCollider* right = axle.rightWheel.collider.get();
    const WheelCollider* left = axle.leftWheel.collider.get();
    // Index 0 is the right wheel and index 1 the left, here and in shares.
    float rpms[2] = {right ? right->rpm : 0.0f, left ? left->rpm : 0.0f};
    float shares[2];
    split_torque(both, rpms, axle.torque, shares);
    // A wheel in the air gets nothing: its share is not passed to the other wheel.
    axle.rightWheel.torque = grounded(axle.rightWheel) ? shares[0] : 0.0f;
    axle.leftWheel.torque = grounded(axle.leftWheel) ? shares[1] : 0.0f;
    // Sums what the axles were given, before the slip test and including the share of a wheel in
    // the air.
    debTorque += axle.torque;
  }
}

void CarController::split_equal() {
  for (AxleInfo& axle : axleInfos) {
    if (!axle.motor) continue;
    // The count was refreshed from the same motor flags earlier in the step, so it is at least 1
    // whenever this line is reached. A torque of 600 on two driven axles gives 300 per axle and
    // 150 per wheel, whatever the wheels' speed or ground contact.
    axle.torque = maxAvailableTorque / static_cast<float>(motorAxleCount);
    axle.leftWheel.torque = axle.torque * 0.5f;
    axle.rightWheel.torque = axle.torque * 0.5f;
  }
}

void CarController::cut_spinning_wheels() {
  wheelSlip = false;
  for (AxleInfo& axle : axleInfos) {
    // The call also stores the slip flag, for undriven wheels too. The loop below reads those
    // flags and may stop early because the tests are all done by then.
    if (DetectWheelSlip(axle.leftWheel, speed)) axle.leftWheel.torque = 0;
    if (DetectWheelSlip(axle.rightWheel, speed)) axle.rightWheel.torque = 0;
  }
  for (const AxleInfo& axle : axleInfos) {
    if (axle.leftWheel.slip || axle.rightWheel.slip) {
      wheelSlip = true;
      break;
    }
  }
}

void CarController::drive_axle(AxleInfo& axle) {
  WheelCollider* left = axle.leftWheel.collider.get();
  WheelCollider* right = axle.rightWheel.collider.get();
  if (axle.steering) {
    // With the default settings and full input, Steering is 42 at standstill and 42 / (1 * 7 + 1)
    // = 5.25 at speed 100. The coefficient scales it per axle; a negative one turns that axle the
    // opposite way.
    const float angle = Steering * axle.steerCoeff;
    if (left) left->steerAngle = angle;
    if (right) right->steerAngle = angle;
  }
  if (axle.motor) {
    if (left) left->motorTorque = axle.leftWheel.torque;
    if (right) right->motorTorque = axle.rightWheel.torque;
  } else {
    // Zero is written out, so an axle whose motor flag is switched off while driving does not keep
    // its last torque.
    axle.torque = 0;
    if (left) left->motorTorque = 0;
    if (right) right->motorTorque = 0;
  }
  // Pushing against the direction of travel brakes until the car (nearly) stands.
  if (std::fabs(inputs.yAxis) > 0.2f && inputs.direction != float(direction) && speed > 0.2f) {
    // These are fields of the car, not of the axle, so they also hold for the axles that follow,
    // and stay until something sets them again.
    brake = true;
    brakeTorque = maxBrakeTorque;
  }
  brake_axle(axle);
}

void CarController::brake_axle(AxleInfo& axle) {
  WheelCollider* left = axle.leftWheel.collider.get();
  WheelCollider* right = axle.rightWheel.collider.get();
  if (!brake) {
    // The release has to be written to the colliders, or the last brake torque would go on acting.
    if (left) left->brakeTorque = 0;
    if (right) right->brakeTorque = 0;
    return;
  }
  const BrakeShares shares =
      brake_shares(abs, speed, brakeTorque, abs_rpm(axle.leftWheel), abs_rpm(axle.rightWheel));
  axle.leftWheel.brakeTorque = shares.left;
  axle.rightWheel.brakeTorque = shares.right;
  if (left) left->brakeTorque = axle.leftWheel.brakeTorque;
  if (right) right->brakeTorque = axle.rightWheel.brakeTorque;
}

CarController::BrakeShares CarController::brake_shares(bool abs, float speed, float brakeTorque,
                                                       float left_rpm, float right_rpm) {
  // A quarter per wheel, so the four wheels of a two-axle car add up to the full request: 30000
  // becomes 7500 each. At speed 10 the anti-lock rule frees a left wheel below 20 rpm and a right
  // wheel below 50 rpm. At 0.5 or slower it is off, so that wheels can be held still to stop the
  // car.
  const float quarter = brakeTorque * 0.25f;
  if (!abs || speed <= 0.5f) return {quarter, quarter};
  // A wheel turning much slower than the car is locking: let it roll. The two
  // sides use different thresholds, as the handling was tuned with.
  return {std::fabs(left_rpm) < 2.0f * speed ? 0.0f : quarter,
          std::fabs(right_rpm) < 5.0f * speed ? 0.0f : quarter};
}

std::vector<float> CarController::TorqueSplit(const std::vector<bool>& enabled,
                                              std::vector<float> rpms, float availableTorque) {
  // Bytes, because std::vector<bool> packs its entries and cannot be viewed as a span.
  std::vector<uint8_t> on(enabled.begin(), enabled.end());
  // Missing speeds become 0, which counts as standing and leads to equal shares; surplus ones are
  // dropped.
  rpms.resize(on.size(), 0.0f);
  std::vector<float> out(on.size(), 0.0f);
  split_torque(on, rpms, availableTorque, out);
  return out;
}

// enabled and out must be at least as long as rpms, whose length sets the number of entries.
void split_torque(std::span<const uint8_t> enabled, std::span<float> rpms, float available,
                  std::span<float> out) {
  int n = 0;
  bool standing = false;
  for (size_t i = 0; i < rpms.size(); ++i) {
    rpms[i] = std::fabs(rpms[i]);
    out[i] = 0;
    if (!enabled[i]) continue;
    ++n;
    if (rpms[i] < 1) standing = true;
  }
  if (n == 0) return;
  if (n == 1) {
    for (size_t i = 0; i < rpms.size(); ++i)
      if (enabled[i]) out[i] = available;
    return;
  }
  // Without this case a standing entry beside a turning one would take everything: speeds 0 and
  // 100 give weights 1 and 0. It also keeps the sum below from being zero.
  if (standing) {
    for (size_t i = 0; i < rpms.size(); ++i)
      if (enabled[i]) out[i] = available / static_cast<float>(n);
    return;
  }
  float sum = 0;
  for (size_t i = 0; i < rpms.size(); ++i)
    if (enabled[i]) sum += rpms[i];
  // An entry weighs one minus its part of the summed speed. Speeds 100, 200 and 300 give 5/6, 4/6
  // and 3/6, together 2, so 600 is split into 250, 200 and 150. The weights add up to n - 1, at
  // least 1 here, so the division is defined.
  float weights = 0;
  for (size_t i = 0; i < rpms.size(); ++i)
    if (enabled[i]) weights += 1.0f - rpms[i] / sum;
  for (size_t i = 0; i < rpms.size(); ++i)
    if (enabled[i]) out[i] = (1.0f - rpms[i] / sum) / weights * available;
}

bool CarController::wheel_spins(float radius, float rpm, float speed) {
  // A wheel of radius 0.35 at 600 rpm has a surface speed of about 22. At speed 10 the limit is 18
  // and it spins; at speed 15 the limit is 25.5 and it grips. The constant 3 lets wheels turn a
  // little while pulling away from standstill.
  return std::fabs(radius * rpm * RPM_TO_RAD_PER_S) > speed * 1.5f + 3.0f;
}

bool CarController::DetectWheelSlip(WheelInfo& wheel, float speed) {
  const WheelCollider* c = wheel.collider.get();
  // A missing collider clears the flag, so no old slip remains.
  wheel.slip = c && wheel_spins(c->radius, c->rpm, speed);
  return wheel.slip;
}

void CarController::UpdateWheelVisuals(std::vector<AxleInfo>& axles) {
  for (AxleInfo& axle : axles) {
    UpdateWheel(axle.leftWheel);
    UpdateWheel(axle.rightWheel);
  }
}

void CarController::UpdateWheel(WheelInfo& wheel) {
  const WheelCollider* c = wheel.collider.get();
  Object* visual = wheel.visual.get();
  if (!c || !visual) return;
  Vec3 position;
  Quat rotation;
  c->GetWorldPose(position, rotation);
  visual->node().set_position(position);
  visual->node().set_rotation(rotation);
}

// Gives 0 without an axle or collider, so a caller has to check before dividing by it.
float CarController::first_wheel_radius() const {
  if (axleInfos.empty()) return 0;
  const WheelCollider* c = axleInfos.front().leftWheel.collider.get();
  return c ? c->radius : 0.0f;
}

}  // namespace wh
