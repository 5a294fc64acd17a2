/*
 * Stops and restarts a walker from trigger events. An obstacle coming in stops it at once, while
 * one going out schedules a delayed restart by its registered operation name. Both ways end in a
 * mover speed and a matching set of animator flags.
 */
#include "actors/pedestrian.hpp"

#include "actors/traffic_manager.hpp"
#include "platform/anim/animator.hpp"
#include "platform/core/world.hpp"
#include "platform/paths/waypoint_mover.hpp"
#include "platform/physics/box_collider.hpp"

namespace wh {

void Pedestrian::awake() {
  anim = object().get_component_in_parent<Animator>();
  mySPline = object().get_component_in_parent<WaypointMover>();
  myTrafficManager = object().get_component_in_parent<TrafficManager>();
}

bool Pedestrian::is_obstacle(const Collider& other) {
  return other.CompareTag("PublicVehicle") || other.CompareTag("Player") ||
         other.CompareTag("Pedestrian");
}

void Pedestrian::on_trigger_enter(Collider& other) {
  if (!is_obstacle(other)) return;
  // A restart still pending from an earlier exit would otherwise set the walker moving with this
  // obstacle in its trigger.
  cancel_invoke("startMove");
  stopMove();
}

void Pedestrian::on_trigger_exit(Collider& other) {
  if (!is_obstacle(other)) return;
  // The integer range excludes its end, so the delay is 3, 4, 5 or 6 whole seconds.
  invoke("startMove", float(world().random().range(RESTART_MIN_S, RESTART_END_S)));
}

void Pedestrian::set_pose(bool idle, bool run, bool die) {
  Animator* a = anim.get();
  if (!a) return;
  a->set_bool("Idle", idle);
  a->set_bool("Run", run);
  // Raised here and not lowered by other poses: a later stopMove or startMove changes Idle and Run
  // but leaves Die set.
  if (die) a->set_bool("Die", true);
}

void Pedestrian::stopMove() {
  if (WaypointMover* mover = mySPline.get()) mover->set_speed(0);
  set_pose(true, false, false);
}

void Pedestrian::startMove() {
  // Restarts at the group's StartSpeed, so stopMove has no earlier speed to save.
  if (WaypointMover* mover = mySPline.get())
    if (TrafficManager* group = myTrafficManager.get()) mover->set_speed(group->StartSpeed);
  set_pose(false, true, false);
}

void Pedestrian::Hited() {
  if (auto* box = get_component<BoxCollider>()) box->set_enabled(false);
  set_pose(false, false, true);
  if (WaypointMover* mover = mySPline.get()) mover->set_speed(0);
}

WH_REGISTER_COMPONENT(Pedestrian)

}  // namespace wh
