/*
 * Replaces a rigid body's automatic centre of mass with a marker's position; without a marker or a
 * body nothing is changed.
 */
#include "actors/com_script.hpp"

#include "platform/physics/rigid_body.hpp"

namespace wh {

std::string COMScript::check() const {
  // start uses the marker's local position as a body-space point, which holds only under this
  // parent. An unset marker passes.
  if (Object* marker = COM.get(); marker && marker->parent() != &object())
    return "COMScript: COM must be a direct child of the body's object";
  return {};
}

void COMScript::start() {
  Object* marker = COM.get();
  RigidBody* body = object().get_component<RigidBody>();
  if (!marker || !body) return;
  body->automaticCenterOfMass = false;
  body->centerOfMass = marker->node().local_position();
}

WH_REGISTER_COMPONENT(COMScript)

}  // namespace wh
