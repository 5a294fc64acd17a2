/*
 * Sets the object in Traffic active when a collider tagged Player enters; an unset reference is
 * passed over.
 */
#include "actors/traffic_enabler.hpp"

#include "platform/core/object.hpp"
#include "platform/physics/collider.hpp"

namespace wh {

void TrafficEnabler::on_trigger_enter(Collider& other) {
  if (!other.CompareTag("Player")) return;
  if (Object* traffic = Traffic.get()) traffic->set_active(true);
}

WH_REGISTER_COMPONENT(TrafficEnabler)

}  // namespace wh
