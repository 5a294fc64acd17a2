/*
 * Keeps one vehicle's controller enabled and the others parked. Keys, the gamepad, start and the
 * Next operation all end in Select, which updates current, goes through every vehicle and then
 * points the camera at the chosen one. The check makes sure beforehand that the list is not empty
 * and that current lies inside it, which the later indexing relies on.
 */
#include "actors/vehicle_selector.hpp"

#include "actors/car_controller.hpp"
#include "platform/core/object.hpp"
#include "platform/core/world.hpp"
#include "platform/input/input.hpp"

namespace wh {

WH_REGISTER_COMPONENT(VehicleSelector)

namespace {
constexpr float CAMERA_HEIGHT_PER_DISTANCE = 0.4f;

CarController* controller_of(const ObjRef& o) {
  Object* obj = o.get();
  return obj ? obj->get_component<CarController>() : nullptr;
}

// Writes to the physics wheel itself, because the parked vehicle's controller no longer runs to do
// it.
void park_wheel(WheelInfo& wheel, float brake) {
  if (WheelCollider* c = wheel.collider.get()) {
    c->motorTorque = 0;
    c->brakeTorque = brake;
  }
}
}  // namespace

std::string VehicleSelector::check() const {
  if (vehicles.empty()) return "VehicleSelector needs at least one vehicle";
  for (const ObjRef& v : vehicles)
    if (!controller_of(v)) return "VehicleSelector: every vehicle needs a CarController";
  // Distances are looked up by vehicle index, so a partly filled list would be read past its end.
  if (!cameraDistances.empty() && cameraDistances.size() != vehicles.size())
    return "VehicleSelector.cameraDistances needs one entry per vehicle (or none)";
  if (current < 0 || current >= int(vehicles.size()))
    return "VehicleSelector.current must index vehicles";
  return {};
}

void VehicleSelector::start() {
  Select(current);
}

void VehicleSelector::update() {
  const Input& input = world().system<Input>();
  const bool pad = input.get_gamepad_button(GamepadButton::Y);
  // The button is read as held or not, so comparing it with the last frame makes one press advance
  // one vehicle however long it is held.
  if (input.get_key_down(Key::Tab) || (pad && !pad_held_)) Next();
  pad_held_ = pad;
  static constexpr Key NUMBERS[] = {Key::Num1, Key::Num2, Key::Num3, Key::Num4,
                                    Key::Num5, Key::Num6, Key::Num7, Key::Num8};
  // Only the first eight vehicles have a number key; later ones are reached with Next.
  for (int i = 0; i < int(vehicles.size()) && i < 8; ++i)
    if (input.get_key_down(NUMBERS[i])) Select(i);
}

void VehicleSelector::Next() {
  // Wraps from the last vehicle to the first: with three vehicles, index 2 goes to 0. The modulo
  // needs a list that is not empty.
  Select((current + 1) % int(vehicles.size()));
}

void VehicleSelector::Select(int index) {
  // An index outside the list changes nothing, so the current vehicle stays selected.
  if (index < 0 || index >= int(vehicles.size())) return;
  current = index;
  for (int i = 0; i < int(vehicles.size()); ++i) {
    CarController* car = controller_of(vehicles[size_t(i)]);
    if (!car) continue;
    if (i != current) park(*car);
    car->set_enabled(i == current);
  }
  if (ChaseCamera* cam = chaseCamera.get()) {
    cam->target = vehicles[size_t(current)];
    if (!cameraDistances.empty()) {
      cam->distance = cameraDistances[size_t(current)];
      // A distance of 10 puts the camera 4 high.
      cam->height = cam->distance * CAMERA_HEIGHT_PER_DISTANCE;
    }
    cam->snap();
  }
}

void VehicleSelector::park(CarController& car) {
  // A controller that is switched off leaves its last torques on the wheels.
  const float brake = car.maxBrakeTorque * 0.25f;
  for (AxleInfo& axle : car.axleInfos) {
    park_wheel(axle.leftWheel, brake);
    park_wheel(axle.rightWheel, brake);
  }
}

}  // namespace wh
