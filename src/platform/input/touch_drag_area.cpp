/*
 * Reports how far its owning pointer has moved since its last event, times sensitivity, as
 * additions to two Joystick axes. last_ moves on with each drag, so no movement is counted twice.
 */
#include "platform/input/touch_drag_area.hpp"

#include "platform/core/world.hpp"
#include "platform/input/joystick.hpp"

namespace wh {

WH_REGISTER_COMPONENT(TouchDragArea)

void TouchDragArea::on_pointer_down(const UiPointerEvent& e) {
  if (!e.interactable || held()) return;
  pointer_ = e.pointer;
  last_ = e.local;
  // Adds no movement but marks the axes as worked from the press on, before the first drag.
  publish(Vec2(0));
}

void TouchDragArea::on_pointer_drag(const UiPointerEvent& e) {
  if (e.pointer != pointer_) return;
  const Vec2 moved = e.local - last_;
  last_ = e.local;
  publish(moved);
}

void TouchDragArea::on_pointer_up(const UiPointerEvent& e) {
  if (e.pointer != pointer_) return;
  // Cleared first, so that publish() reports the axes as no longer worked.
  pointer_ = NONE;
  publish(Vec2(0));
}

void TouchDragArea::on_disable() {
  pointer_ = NONE;
  world().system<Joystick>().remove(this);
}

void TouchDragArea::publish(Vec2 moved) {
  Joystick& joystick = world().system<Joystick>();
  if (!horizontalAxisName.empty())
    joystick.add(this, horizontalAxisName, moved.x * sensitivity, held());
  if (!verticalAxisName.empty())
    joystick.add(this, verticalAxisName, moved.y * sensitivity, held());
}

}  // namespace wh
