/*
 * Turns pointer events into a pressed state and calls. The press only drives the tint, while the
 * click event runs `onClick`; both need the event and the button itself to be interactable.
 */
#include "platform/ui/button.hpp"

namespace wh {

WH_REGISTER_COMPONENT(Button)

std::string Button::check() const {
  return check_calls(onClick, "onClick", false);
}

void Button::on_pointer_down(const UiPointerEvent& e) {
  pressed_ = interactable && e.interactable;
}

void Button::on_pointer_up(const UiPointerEvent&) {
  pressed_ = false;
}

void Button::on_click(const UiPointerEvent& e) {
  if (e.interactable) click();
}

void Button::click() {
  if (!interactable || !active_and_enabled()) return;
  for (const UiCall& c : onClick) c.invoke(false);
}

Color Button::tint(bool group_interactable) const {
  // The disabled colour wins over the pressed one.
  if (!interactable || !group_interactable) return disabledColor;
  return pressed_ ? pressedColor : normalColor;
}

}  // namespace wh
