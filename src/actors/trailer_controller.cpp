/*
 * At start the trailer looks up its joint and, through the connected body, the tractor. Every
 * physics step then reads the tractor's brake flag once and applies the result to both wheels of
 * each axle. Without a joint, tractor or CarController the trailer counts as not braking.
 */
#include "actors/trailer_controller.hpp"

#include "actors/car_controller.hpp"
#include "platform/core/object.hpp"

namespace wh {

WH_REGISTER_COMPONENT(TrailerController)

void TrailerController::start() {
  joint = object().get_component<Joint>();
  if (Joint* j = joint.get()) {
    const RigidBody* connected = j->connectedBody.get();
    tractor = connected ? &connected->object() : nullptr;
  }
  // Two wheels per axle: three axles give 6, so a brake torque of 100000 puts about 16667 on each
  // wheel.
  axleNo = 2.0f * static_cast<float>(trailerAxleInfos.size());
}

void TrailerController::fixed_update() {
  const bool braking = tractor_brakes();
  for (TrailerAxleInfo& axle : trailerAxleInfos) {
    drive_wheel(axle.leftWheel, braking);
    drive_wheel(axle.rightWheel, braking);
  }
}

bool TrailerController::tractor_brakes() const {
  const Object* t = tractor.get();
  const CarController* car = t ? t->get_component<CarController>() : nullptr;
  return car && car->brake;
}

void TrailerController::drive_wheel(WheelInfo& wheel, bool braking) const {
  CarController::UpdateWheel(wheel);
  WheelCollider* c = wheel.collider.get();
  if (!c) return;
  if (braking) {
    c->brakeTorque = trailerBrakeTorque / axleNo;
  } else {
    c->brakeTorque = 0;
    c->motorTorque = ROLLING_TORQUE;
  }
}

}  // namespace wh
