/*
 * Feeds pointer events to a StickControl and reports its value on two named axes, to either
 * Joystick or VirtualInput. Press, drag and release end in publish(), which also passes on whether
 * a pointer holds the stick. draw() asks the same StickControl where the knob sits.
 */
#include "platform/input/on_screen_stick.hpp"

#include <algorithm>

#include "platform/core/world.hpp"
#include "platform/input/joystick.hpp"
#include "platform/input/virtual_input.hpp"
#include "platform/ui/ui_painter.hpp"

namespace wh {

WH_REGISTER_COMPONENT(OnScreenStick)

std::string OnScreenStick::check() const {
  if (range < 0) return "range: must not be negative";
  if (deadZone < 0 || deadZone >= 1) return "deadZone: must be at least 0 and below 1";
  return {};
}

void OnScreenStick::on_pointer_down(const UiPointerEvent& e) {
  if (!e.interactable) return;
  const Vec2 size = e.box.size();
  // Set before press(), which already computes a value from both settings. With range 0, a 240 by
  // 200 rect gives a radius of 100.
  stick_.radius = range > 0 ? range : std::min(size.x, size.y) / 2;
  stick_.dead_zone = deadZone;
  if (stick_.press(e.pointer, e.box.centre(), e.local)) publish();
}

void OnScreenStick::on_pointer_drag(const UiPointerEvent& e) {
  if (e.pointer != stick_.pointer()) return;
  stick_.move(e.pointer, e.local);
  publish();
}

void OnScreenStick::on_pointer_up(const UiPointerEvent& e) {
  if (stick_.release(e.pointer)) publish();
}

void OnScreenStick::on_disable() {
  // Without this the stick would still count as held when enabled again and would refuse new
  // presses.
  stick_.release(stick_.pointer());
  // Both services are cleared, so it does not matter which one useVirtualInput had chosen.
  world().system<Joystick>().remove(this);
  world().system<VirtualInput>().remove(this);
}

void OnScreenStick::publish() {
  const Vec2 v = stick_.value();
  const bool active = stick_.active();
  auto put = [&](const std::string& name, float value) {
    if (name.empty()) return;
    if (useVirtualInput)
      world().system<VirtualInput>().set_axis(this, name, value, active);
    else
      world().system<Joystick>().set(this, name, value, active);
  };
  put(horizontalAxisName, v.x);
  put(verticalAxisName, v.y);
}

void OnScreenStick::draw(UiPainter& painter, const UiBox& box) {
  // Canvas groups fade what they hold: the element applies its box's opacity.
  Color base = baseColor, knob = knobColor;
  base.a *= box.alpha;
  knob.a *= box.alpha;
  painter.pie(box, box.min, box.max, {0, 0}, {1, 1}, 0, 360, base, 0);
  // Half the knob's size: at knobSize 0.45 a rect 240 wide gives 54 to each side of the centre.
  const Vec2 half = box.size() * (knobSize / 2);
  const Vec2 c = box.centre() + stick_.knob_offset();
  painter.pie(box, c - half, c + half, {0, 0}, {1, 1}, 0, 360, knob, 0);
}

}  // namespace wh
