#pragma once
// The look-ahead trigger of a traffic car: the car (and its wheels) stop
// while another traffic car or the player is in front, and drive on a
// random 2 or 3 seconds after one has left. It keeps no count of what is
// inside: the first exit schedules the restart, any entry cancels it.
#include "actors/traffic_manager.hpp"
#include "actors/wheel_rotation_manager.hpp"
#include "platform/core/component.hpp"
#include "platform/paths/waypoint_mover.hpp"

namespace wh {

class VehicleSensor : public Component {
  WH_COMPONENT(VehicleSensor)
 public:
  static constexpr int RESTART_MIN_S = 2;  // whole seconds, included
  static constexpr int RESTART_END_S = 4;  // excluded

  Ref<WaypointMover> mySpline;
  Ref<TrafficManager> myTrafficManager;
  Ref<WheelRotationManager> mywheelManager;

  void describe(Fields& f) override {
    f("mySpline", mySpline)("myTrafficManager", myTrafficManager)("mywheelManager", mywheelManager);
  }
  static void register_operations(Operations<VehicleSensor>& ops) {
    ops.add("startMove", &VehicleSensor::startMove).add("stopMove", &VehicleSensor::stopMove);
  }
  // The mover, group and wheels are the nearest on this object or above it.
  void awake() override;
  void on_trigger_enter(Collider& other) override;
  void on_trigger_exit(Collider& other) override;

  void stopMove();
  void startMove();

 private:
  static bool is_obstacle(const Collider& other);
};

}  // namespace wh
