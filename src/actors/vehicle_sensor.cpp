/*
 * Trigger events stop and restart the car this sensor belongs to. An entry stops the mover and the
 * wheels at once, while an exit only schedules startMove by name. The references found in awake
 * may be empty, and each is tested before use.
 */
#include "actors/vehicle_sensor.hpp"

#include "actors/traffic_manager.hpp"
#include "actors/wheel_rotation_manager.hpp"
#include "platform/core/world.hpp"
#include "platform/paths/waypoint_mover.hpp"
#include "platform/physics/collider.hpp"

namespace wh {

void VehicleSensor::awake() {
  mySpline = object().get_component_in_parent<WaypointMover>();
  myTrafficManager = object().get_component_in_parent<TrafficManager>();
  mywheelManager = object().get_component_in_parent<WheelRotationManager>();
}

bool VehicleSensor::is_obstacle(const Collider& other) {
  return other.CompareTag("PublicVehicle") || other.CompareTag("Player");
}

void VehicleSensor::on_trigger_enter(Collider& other) {
  if (!is_obstacle(other)) return;
  // Drops a restart still pending from an earlier exit; otherwise the car would drive off while
  // the new obstacle is in front.
  cancel_invoke("startMove");
  stopMove();
}

void VehicleSensor::on_trigger_exit(Collider& other) {
  if (!is_obstacle(other)) return;
  invoke("startMove", float(world().random().range(RESTART_MIN_S, RESTART_END_S)));
}

void VehicleSensor::stopMove() {
  if (WaypointMover* mover = mySpline.get()) mover->set_speed(0);
  if (WheelRotationManager* wheels = mywheelManager.get()) wheels->StopWheel();
}

void VehicleSensor::startMove() {
  // The speed is read from the group at each restart, since stopMove has overwritten the mover's
  // own with zero.
  if (WaypointMover* mover = mySpline.get())
    if (TrafficManager* group = myTrafficManager.get()) mover->set_speed(group->StartSpeed);
  if (WheelRotationManager* wheels = mywheelManager.get()) wheels->StartWheel();
}

WH_REGISTER_COMPONENT(VehicleSensor)

}  // namespace wh
