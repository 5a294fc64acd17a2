/*
 * Turns one pointer's hold into a virtual button press, an axis value or both, reported to
 * VirtualInput under this component as the key. The pointer stored on press owns the button until
 * it lifts or the component is disabled.
 */
#include "platform/input/on_screen_button.hpp"

#include "platform/core/world.hpp"
#include "platform/input/virtual_input.hpp"

namespace wh {

WH_REGISTER_COMPONENT(OnScreenButton)

std::string OnScreenButton::check() const {
  if (buttonName.empty() && axisName.empty())
    return "buttonName, axisName: an on-screen button needs a button or an axis to drive";
  return {};
}

void OnScreenButton::on_pointer_down(const UiPointerEvent& e) {
  // A second finger is ignored while the button is held, so lifting it cannot end the first one's
  // press.
  if (!e.interactable || held()) return;
  pointer_ = e.pointer;
  VirtualInput& v = world().system<VirtualInput>();
  if (!buttonName.empty()) v.press(this, buttonName);
  if (!axisName.empty()) v.set_axis(this, axisName, axisValue, true);
}

void OnScreenButton::on_pointer_up(const UiPointerEvent& e) {
  if (e.pointer != pointer_) return;
  pointer_ = NONE;
  VirtualInput& v = world().system<VirtualInput>();
  if (!buttonName.empty()) v.release(this, buttonName);
  if (!axisName.empty()) v.set_axis(this, axisName, 0, false);
}

void OnScreenButton::on_disable() {
  pointer_ = NONE;
  world().system<VirtualInput>().remove(this);
}

}  // namespace wh
