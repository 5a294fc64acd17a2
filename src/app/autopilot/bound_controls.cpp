/*
 * Finds which physical control plays a named input, and feeds that control's press or release into
 * Input as a device event. Both halves share one flat numbering: keys first, then pointer buttons,
 * then gamepad buttons.
 */
#include "app/autopilot/bound_controls.hpp"

#include "flow/control_bindings.hpp"
#include "platform/core/world.hpp"
#include "platform/input/bindings.hpp"
#include "platform/input/input.hpp"

namespace wh {

std::optional<Control> bound_control(World& world, std::string_view name) {
  // A world without the player's bindings plays the input map as it stands.
  const ControlBindings* player = world.find_system<ControlBindings>();
  // A named local, so that b can refer to it until the function returns.
  const Bindings map_only = player ? Bindings() : Bindings(world.system<Input>().map());
  const Bindings& b = player ? player->bindings() : map_only;
  const auto action = b.find(name, 1);
  if (!action) return std::nullopt;
  for (BindingSlot slot : {BindingSlot::Key, BindingSlot::AltKey, BindingSlot::Pad})
    if (const auto c = b.get(*action, slot)) return c;
  return std::nullopt;
}

void feed_control(Input& input, Control c, bool down) {
  // Subtracting the sizes of the ranges before it gives a button's own index; a control at or past
  // CONTROL_COUNT is ignored.
  if (c < KEY_COUNT) {
    input.feed_key(Key(c), down);
  } else if (c < KEY_COUNT + POINTER_BUTTON_COUNT) {
    input.feed_mouse_button(PointerButton(c - KEY_COUNT), down, input.pointer_position());
  } else if (c < CONTROL_COUNT) {
    input.feed_gamepad_button(GamepadButton(c - KEY_COUNT - POINTER_BUTTON_COUNT), down);
  }
}

}  // namespace wh
