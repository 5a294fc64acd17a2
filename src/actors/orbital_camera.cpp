/*
 * Adds the look axes to yaw and pitch each frame, then rebuilds rotation and position from those
 * totals.
 */
#include "actors/orbital_camera.hpp"

#include "platform/core/object.hpp"
#include "platform/input/joystick.hpp"

namespace wh {

WH_REGISTER_COMPONENT(OrbitalCamera)

void OrbitalCamera::update() {
  xAxis += Joystick::axis("Mouse X") * speed;
  yAxis -= Joystick::axis("Mouse Y") * speed;
  const Quat rotation = math::euler_to_quat({yAxis, xAxis, 0});
  node().set_rotation(rotation);
  // The offset is turned with the camera, which keeps the target straight ahead; without a target
  // the camera turns in place.
  if (const Object* t = target.get())
    node().set_position(t->node().position() + rotation * Vec3(0, 0, -distance));
}

}  // namespace wh
