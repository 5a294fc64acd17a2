/*
 * Zeroes the local z angle of the parent of a PublicVehicle collider that enters, keeping x and y;
 * a collider without a parent is ignored.
 */
#include "actors/traffic_rotation_reseter.hpp"

#include "platform/core/object.hpp"
#include "platform/physics/collider.hpp"

namespace wh {

void TrafficRotationReseter::on_trigger_enter(Collider& other) {
  if (!other.CompareTag("PublicVehicle")) return;
  Object* car = other.object().parent();
  if (!car) return;
  Car = ObjRef(car);
  const Vec3 e = car->node().local_euler();
  car->node().set_local_euler(Vec3(e.x, e.y, 0));
}

WH_REGISTER_COMPONENT(TrafficRotationReseter)

}  // namespace wh
