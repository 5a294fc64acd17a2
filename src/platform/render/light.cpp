/*
 * Checks a light's settings, and lists the light in the renderer's scene from on_enable() until
 * on_disable().
 */
#include "platform/render/light.hpp"

#include "platform/core/world.hpp"
#include "platform/render/render_scene.hpp"
#include "platform/render/renderer.hpp"

namespace wh {

WH_REGISTER_COMPONENT(Light)

std::string Light::check() const {
  if (lightType != "Directional" && lightType != "Point")
    return "unknown lightType '" + lightType + "' (Directional or Point)";
  if (intensity < 0) return "intensity must not be negative";
  // Written as a negation so that NaN is rejected too.
  if (!(range > 0)) return "range must be above 0";
  return {};
}

void Light::on_enable() {
  world().system<Renderer>().scene().add(this);
}

void Light::on_disable() {
  // Looks the renderer up without requiring it, so a world that has none is no error here.
  if (Renderer* r = world().find_system<Renderer>()) r->scene().remove(this);
}

}  // namespace wh
