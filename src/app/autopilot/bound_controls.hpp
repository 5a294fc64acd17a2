#pragma once
// The controls a person without on-screen buttons reaches for: the key (or,
// failing that, the gamepad button) bound to a named input, as the player's
// bindings have it now, and the device event of pressing or letting go of it.
#include <optional>
#include <string_view>

#include "platform/input/controls.hpp"

namespace wh {

class Input;
class World;

// The bound control of the input `name`: its key slot, its alternative key
// slot, then its gamepad slot; nothing when none is bound.
std::optional<Control> bound_control(World& world, std::string_view name);
// The device event of that control going down or up.
void feed_control(Input& input, Control c, bool down);

}  // namespace wh
