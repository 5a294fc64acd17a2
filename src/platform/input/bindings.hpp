#pragma once
// The player's bindings of the input map: which keys and gamepad button work
// each named input. The map as loaded (content/input.json) gives the
// defaults; apply() gives the map with the player's choices in their place.
//
// What the player binds is an action: one direction of one or more input
// names. A name whose button entries have negative controls, or that has an
// analog entry (a stick, the mouse), has two actions, "-" and "+"; any other
// name has one, its positive controls. Names whose default controls are the
// same (the vehicle's "Horizontal" and the walker's "teachHor") are bound
// together as one action, so that rebinding steering also rebinds walking.
//
// Each action has three slots: a key, an alternative key (keys and mouse
// buttons, so that WASD and the arrows both work), and a gamepad button.
//
// A control works one action only. Binding a control that another slot
// holds swaps the two: the other slot gets what this one held (which may be
// nothing), so no choice silently disappears and nothing ends up doubly bound.
#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "platform/input/controls.hpp"
#include "platform/input/input_map.hpp"

namespace wh {

enum class BindingSlot : uint8_t { Key, AltKey, Pad };
inline constexpr size_t BINDING_SLOTS = 3;

struct BindingAction {
  std::vector<std::string> names;  // the first is the action's own name
  int sign = 1;                    // +1: the positive controls; -1: the negative
  bool has_negative = false;       // the names have a "-" action beside this one
};

class Bindings {
 public:
  using Slots = std::array<std::optional<Control>, BINDING_SLOTS>;

  Bindings() = default;
  explicit Bindings(const InputMap& defaults);

  const std::vector<BindingAction>& actions() const { return actions_; }
  // The action of that name and sign, if the map has it.
  std::optional<size_t> find(std::string_view name, int sign) const;

  std::optional<Control> get(size_t action, BindingSlot slot) const;
  std::optional<Control> default_of(size_t action, BindingSlot slot) const;
  const Slots& slots(size_t action) const { return bound_[action]; }
  const Slots& default_slots(size_t action) const { return defaults_bound_[action]; }

  // Key slots take keys and mouse buttons; the gamepad slot takes gamepad buttons.
  static bool accepts(BindingSlot slot, Control c);

  struct Swap {
    size_t action;
    BindingSlot slot;
    std::optional<Control> now;  // what that slot holds after the swap
  };
  // Puts `c` in the slot. When another slot held it, that slot now holds what
  // this one held before, and the swap says which. Nothing when refused
  // (the slot does not take that kind of control) or nothing changed.
  struct Result {
    bool changed = false;
    std::optional<Swap> swapped;
  };
  Result bind(size_t action, BindingSlot slot, Control c);
  void unbind(size_t action, BindingSlot slot);
  // Every action, or one, back to the map's defaults.
  void reset();
  void reset(size_t action);
  // Sets a whole action's slots as they stand (a stored set being read back).
  void set_slots(size_t action, const Slots& s) { bound_[action] = s; }

  // The action and slot that hold `c`, if any.
  std::optional<std::pair<size_t, BindingSlot>> holder(Control c) const;
  bool is_default() const { return bound_ == defaults_bound_; }

  // The defaults' map with every action's controls replaced by its slots.
  InputMap apply() const;

  // "Horizontal -", "Jump": the action's first name and its direction.
  std::string label(size_t action) const;

  // A control as a number that stays the same when controls are added:
  // keys 0.., mouse buttons 1000.., gamepad buttons 2000..; nothing as -1.
  static int code_of(std::optional<Control> c);
  // The control of a code; nothing for -1; false for a code of no control.
  static bool control_of_code(int code, std::optional<Control>& out);

 private:
  InputMap defaults_;
  std::vector<BindingAction> actions_;
  std::vector<Slots> defaults_bound_;
  std::vector<Slots> bound_;
};

}  // namespace wh
