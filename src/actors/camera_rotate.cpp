/*
 * Aims the camera at a fixed point, feeds pointer movement into a decaying spin and swings the
 * camera around the world origin by it, then eases the field of view toward the zoomed or normal
 * value.
 */
#include "actors/camera_rotate.hpp"

#include <cmath>

#include "platform/core/object.hpp"
#include "platform/core/world.hpp"
#include "platform/input/input.hpp"
#include "platform/render/camera.hpp"

namespace wh {

WH_REGISTER_COMPONENT(CameraRotate)

namespace {
constexpr float SPIN_DECAY = 10;  // per second

// Turns the node about the world's vertical axis through the origin.
void rotate_around_origin(Node& n, float degrees) {
  const Quat q = glm::angleAxis(degrees * math::DEG2RAD, math::UP);
  n.set_position(q * n.position());
  n.set_rotation(q * n.rotation());
}
}  // namespace

void CameraRotate::update() {
  Object* c = cam.get();
  if (!c) return;
  const float dt = time().delta_time();
  const Input& input = world().system<Input>();
  // Aiming comes before the spin, which turns position and rotation together; a pivot on the
  // vertical axis through the origin, like the default, therefore stays in view.
  c->node().look_at(pivot);
  if (!clickingButton && (input.get_pointer_button(PointerButton::Primary) ||
                          input.get_pointer_button(PointerButton::Secondary))) {
    const float x = input.get_axis("Mouse X");
    // The power works on the size and the sign is put back after: 4 adds 8, -4 takes 8 away.
    rotationVelocity.x += std::pow(std::abs(x), 1.5f) * (x > 0 ? 1.0f : (x < 0 ? -1.0f : 0.0f));
  }
  // The clamp stops the spin dead in frames of 0.1 s or longer instead of reversing it.
  rotationVelocity = glm::mix(rotationVelocity, Vec2(0.0f), math::clamp01(dt * SPIN_DECAY));
  rotate_around_origin(c->node(), rotationVelocity.x);
  if (input.get_pointer_button_down(PointerButton::Secondary)) isZoomed = !isZoomed;
  if (auto* view = c->get_component<Camera>())
    view->fieldOfView = math::lerp(view->fieldOfView, float(isZoomed ? zoom : normal), dt * smooth);
}

}  // namespace wh
