/*
 * Maps a pointer position to a value and the value to the anchors of the fill and handle. Presses
 * and drags both go through `drag_to` into `set_value`, which notifies only on a change;
 * `set_value_without_notify` updates the value and visuals alone.
 */
#include "platform/ui/slider.hpp"

#include <algorithm>
#include <cmath>

#include "platform/core/object.hpp"
#include "platform/ui/ui_rect.hpp"

namespace wh {

WH_REGISTER_COMPONENT(Slider)

std::string Slider::check() const {
  if (!(maxValue > minValue)) return "maxValue must be above minValue";
  return check_calls(onValueChanged, "onValueChanged", true);
}

float Slider::clamp_value(float v) const {
  v = std::clamp(v, minValue, maxValue);
  return wholeNumbers ? std::round(v) : v;
}

float Slider::normalized_value() const {
  // An empty range reads as 0 and is not divided by.
  return maxValue > minValue ? (value - minValue) / (maxValue - minValue) : 0.0f;
}

void Slider::set_value_without_notify(float v) {
  value = clamp_value(v);
  refresh_visuals();
}

void Slider::set_value(float v) {
  const float next = clamp_value(v);
  // Compared after clamping and rounding: with whole numbers from 0 to 10, dragging from 4.1 to
  // 4.4 stays at 4 and calls nothing.
  if (next == value) return;
  // The value and visuals are updated before the calls, so listeners find the slider in its new
  // state.
  set_value_without_notify(next);
  for (const UiCall& c : onValueChanged) c.invoke(true, value);
}

void Slider::drag_to(const UiPointerEvent& e) {
  if (!interactable || !e.interactable) return;
  // A rect without width has no position to map, and would divide by zero.
  const float w = e.box.max.x - e.box.min.x;
  if (w <= 0) return;
  const float t = std::clamp((e.local.x - e.box.min.x) / w, 0.0f, 1.0f);
  set_value(minValue + (maxValue - minValue) * t);
}

void Slider::on_pointer_down(const UiPointerEvent& e) {
  drag_to(e);
}

void Slider::on_pointer_drag(const UiPointerEvent& e) {
  drag_to(e);
}

void Slider::refresh_visuals() {
  // Clamped again so that a value outside the range cannot push the anchors past the track.
  const float t = std::clamp(normalized_value(), 0.0f, 1.0f);
  if (Object* o = fillRect.get())
    if (UiRect* r = o->get_component<UiRect>()) {
      r->anchorMin.x = 0;
      r->anchorMax.x = t;
    }
  if (Object* o = handleRect.get())
    if (UiRect* r = o->get_component<UiRect>()) r->anchorMin.x = r->anchorMax.x = t;
}

}  // namespace wh
