/*
 * Switches between steering buttons and a wheel. Each component joins the static `live_` list in
 * awake and applies the stored setting to itself; show_all walks that list to apply a new choice.
 */
#include "flow/touch_driving.hpp"

#include <algorithm>

#include "flow/settings.hpp"
#include "platform/core/world.hpp"

namespace wh {

WH_REGISTER_COMPONENT(TouchDriving)

void TouchDriving::awake() {
  live_.push_back(this);
  show(Settings::get(world(), Settings::Key::TouchSteering) == 1);
}

void TouchDriving::on_destroy() {
  // Otherwise show_all would call into a destroyed component.
  std::erase(live_, this);
}

void TouchDriving::show_all(bool use_wheel) {
  for (TouchDriving* t : live_) t->show(use_wheel);
}

void TouchDriving::show(bool use_wheel) {
  for (const ObjRef& b : buttons)
    if (Object* o = b.get()) o->set_active(!use_wheel);
  if (Object* w = wheel.get()) w->set_active(use_wheel);
}

bool TouchDriving::wheel_shown() const {
  const Object* w = wheel.get();
  return w && w->active_self();
}

}  // namespace wh
