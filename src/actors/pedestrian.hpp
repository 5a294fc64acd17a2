#pragma once
// A pedestrian on its group's path: it stops and idles while a traffic car,
// the player or another pedestrian is in its trigger, and runs on a random 3
// to 6 seconds after one has left. Hited() (for scene events) lays it down.
#include "actors/traffic_manager.hpp"
#include "platform/anim/animator.hpp"
#include "platform/core/component.hpp"
#include "platform/paths/waypoint_mover.hpp"

namespace wh {

class Pedestrian : public Component {
  WH_COMPONENT(Pedestrian)
 public:
  static constexpr int RESTART_MIN_S = 3;  // whole seconds, included
  static constexpr int RESTART_END_S = 7;  // excluded

  Ref<Animator> anim;
  Ref<WaypointMover> mySPline;
  Ref<TrafficManager> myTrafficManager;

  void describe(Fields& f) override {
    f("anim", anim)("mySPline", mySPline)("myTrafficManager", myTrafficManager);
  }
  static void register_operations(Operations<Pedestrian>& ops) {
    ops.add("startMove", &Pedestrian::startMove)
        .add("stopMove", &Pedestrian::stopMove)
        .add("Hited", &Pedestrian::Hited);
  }
  // The mover, group and wheels are the nearest on this object or above it.
  void awake() override;
  void on_trigger_enter(Collider& other) override;
  void on_trigger_exit(Collider& other) override;

  void stopMove();
  void startMove();
  void Hited();

 private:
  static bool is_obstacle(const Collider& other);
  void set_pose(bool idle, bool run, bool die);
};

}  // namespace wh
