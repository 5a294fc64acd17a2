/*
 * Registers the component for the scene's look, checks its fog range and keeps it in the render
 * scene while it is enabled.
 */
#include "platform/render/render_settings.hpp"

#include "platform/core/world.hpp"
#include "platform/render/render_scene.hpp"
#include "platform/render/renderer.hpp"

namespace wh {

WH_REGISTER_COMPONENT(RenderSettings)

std::string RenderSettings::check() const {
  if (fogStartDistance < 0) return "fogStartDistance must not be negative";
  // Negated so that a NaN in either distance is refused too.
  if (!(fogEndDistance > fogStartDistance)) return "fogEndDistance must be beyond fogStartDistance";
  return {};
}

void RenderSettings::on_enable() {
  world().system<Renderer>().scene().add(this);
}

void RenderSettings::on_disable() {
  if (Renderer* r = world().find_system<Renderer>()) r->scene().remove(this);
}

}  // namespace wh
