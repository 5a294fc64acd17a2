/*
 * Turns an input map into a list of rebindable actions and back into a map. The constructor
 * gathers the map's entries by name, splits or joins the names into actions and records their
 * default slots; bind(), unbind() and reset() then change bound_ alone. apply() starts from the
 * stored defaults and writes the bound controls into a copy, so the defaults survive any number of
 * rebindings. actions_, defaults_bound_ and bound_ run in parallel: one index means the same
 * action in all three.
 */
#include "platform/input/bindings.hpp"

#include <algorithm>

namespace wh {
namespace {

constexpr int POINTER_CODES = 1000;
constexpr int PAD_CODES = 2000;
// Bound keys that drive a name the map only has analog entries for: instant,
// like the map's other buttons.
constexpr float ADDED_BUTTON_SPEED = 1000;

bool is_key_or_pointer(Control c) {
  return c < KEY_COUNT + POINTER_BUTTON_COUNT;
}

bool is_pad(Control c) {
  return c >= KEY_COUNT + POINTER_BUTTON_COUNT && c < CONTROL_COUNT;
}

struct NameInfo {
  std::string name;
  std::vector<Control> positive;
  std::vector<Control> negative;
  bool analog = false;
  float pad_sensitivity = 0;  // of its first gamepad axis entry; 0 when none
};

// Merges the map's entries by name, in order of first appearance. Several entries of one name pool
// their controls, so a keyboard entry and a gamepad entry of the same name end up in one NameInfo.
std::vector<NameInfo> names_of(const InputMap& map) {
  std::vector<NameInfo> out;
  for (const InputEntry& e : map.entries()) {
    auto it =
        std::find_if(out.begin(), out.end(), [&](const NameInfo& n) { return n.name == e.name; });
    if (it == out.end()) {
      out.push_back({e.name, {}, {}, false, 0});
      it = out.end() - 1;
    }
    it->positive.insert(it->positive.end(), e.positive.begin(), e.positive.end());
    it->negative.insert(it->negative.end(), e.negative.begin(), e.negative.end());
    if (e.axis) {
      it->analog = true;
      const bool pad = *e.axis != AnalogAxis::MouseX && *e.axis != AnalogAxis::MouseY &&
                       *e.axis != AnalogAxis::MouseWheel;
      // The first nonzero sensitivity wins; mouse axes are left out because they measure movement
      // rather than deflection.
      if (pad && it->pad_sensitivity == 0) it->pad_sensitivity = e.sensitivity;
    }
  }
  return out;
}

// Fills the slots in list order: the first two keys or mouse buttons, then the first gamepad
// button. Further controls get no slot, so four keys and one pad button keep two keys and the pad
// button.
Bindings::Slots slots_of(const std::vector<Control>& controls) {
  Bindings::Slots s;
  size_t keys = 0;
  for (Control c : controls) {
    if (is_key_or_pointer(c) && keys < 2)
      s[keys++] = c;
    else if (is_pad(c) && !s[size_t(BindingSlot::Pad)])
      s[size_t(BindingSlot::Pad)] = c;
  }
  return s;
}

}  // namespace

Bindings::Bindings(const InputMap& defaults) : defaults_(defaults) {
  const std::vector<NameInfo> names = names_of(defaults);
  // The index of each name's first action, for names that join an earlier one.
  std::vector<const NameInfo*> owners;
  for (const NameInfo& n : names) {
    const bool has_buttons = !n.positive.empty() || !n.negative.empty();
    bool joined = false;
    // Names without buttons are kept apart: their control lists are all empty and would otherwise
    // compare equal and be joined.
    if (has_buttons) {
      for (size_t a = 0; a < actions_.size(); ++a) {
        const NameInfo* o = owners[a];
        // The loop goes on after a match because a name with two directions has two actions, and
        // the joining name must enter both. Both lists must match in content and order.
        if (o->positive == n.positive && o->negative == n.negative) {
          actions_[a].names.push_back(n.name);
          joined = true;
        }
      }
    }
    if (joined) continue;
    const bool two = !n.negative.empty() || n.analog;
    if (two) {
      actions_.push_back({{n.name}, -1, true});
      // The pointers into names stay valid because that vector does not change while they are in
      // use.
      owners.push_back(&n);
      defaults_bound_.push_back(slots_of(n.negative));
    }
    actions_.push_back({{n.name}, 1, two});
    owners.push_back(&n);
    defaults_bound_.push_back(slots_of(n.positive));
  }
  bound_ = defaults_bound_;
}

std::optional<size_t> Bindings::find(std::string_view name, int sign) const {
  for (size_t a = 0; a < actions_.size(); ++a) {
    const auto& n = actions_[a].names;
    if (actions_[a].sign == sign && std::find(n.begin(), n.end(), name) != n.end()) return a;
  }
  return std::nullopt;
}

// The action must be a valid index; unlike in bind(), it is not checked here.
std::optional<Control> Bindings::get(size_t action, BindingSlot slot) const {
  return bound_[action][size_t(slot)];
}

std::optional<Control> Bindings::default_of(size_t action, BindingSlot slot) const {
  return defaults_bound_[action][size_t(slot)];
}

bool Bindings::accepts(BindingSlot slot, Control c) {
  return slot == BindingSlot::Pad ? is_pad(c) : is_key_or_pointer(c);
}

std::optional<std::pair<size_t, BindingSlot>> Bindings::holder(Control c) const {
  for (size_t a = 0; a < bound_.size(); ++a)
    for (size_t s = 0; s < BINDING_SLOTS; ++s)
      if (bound_[a][s] == c) return std::pair{a, BindingSlot(s)};
  return std::nullopt;
}

// A bad index, a control of the wrong kind or the control already in this slot leaves everything
// as it was and returns changed as false.
Bindings::Result Bindings::bind(size_t action, BindingSlot slot, Control c) {
  Result r;
  if (action >= bound_.size() || !accepts(slot, c)) return r;
  std::optional<Control>& here = bound_[action][size_t(slot)];
  if (here == c) return r;
  const std::optional<Control> before = here;
  if (auto h = holder(c)) {
    // If Jump holds space and Fire holds f, binding space to Fire's slot leaves f with Jump. If
    // Fire's slot was empty, Jump's becomes empty.
    bound_[h->first][size_t(h->second)] = before;
    r.swapped = Swap{h->first, h->second, before};
  }
  here = c;
  r.changed = true;
  return r;
}

void Bindings::unbind(size_t action, BindingSlot slot) {
  if (action < bound_.size()) bound_[action][size_t(slot)].reset();
}

void Bindings::reset() {
  bound_ = defaults_bound_;
}

void Bindings::reset(size_t action) {
  if (action < bound_.size()) bound_[action] = defaults_bound_[action];
}

InputMap Bindings::apply() const {
  std::vector<InputEntry> entries = defaults_.entries();
  for (InputEntry& e : entries) {
    // Cleared before anything is written back, so a control the player has unbound does not linger
    // from the defaults.
    e.positive.clear();
    e.negative.clear();
  }
  const std::vector<NameInfo> names = names_of(defaults_);
  std::vector<InputEntry> added;
  // Finds the button entry that receives a name's controls, or adds one when the name has analog
  // entries alone. The reference may point into added, so it must be used before the next call can
  // grow that vector.
  const auto button_entry = [&](const std::string& name) -> InputEntry& {
    for (InputEntry& e : entries)
      if (e.name == name && !e.axis) return e;
    for (InputEntry& e : added)
      if (e.name == name) return e;
    InputEntry e;
    e.name = name;
    e.sensitivity = e.gravity = ADDED_BUTTON_SPEED;
    e.snap = true;
    // Makes a held key as strong as a fully deflected stick: with a pad sensitivity of 3, the
    // key's full value of 1 is scaled to 3 as well.
    for (const NameInfo& n : names)
      if (n.name == name && n.pad_sensitivity > 0) e.scale = n.pad_sensitivity;
    added.push_back(std::move(e));
    return added.back();
  };
  for (size_t a = 0; a < actions_.size(); ++a) {
    const bool any = std::any_of(bound_[a].begin(), bound_[a].end(), [](auto& c) { return c; });
    // Without this, an analog name with nothing bound would gain an empty button entry.
    if (!any) continue;
    for (const std::string& name : actions_[a].names) {
      InputEntry& e = button_entry(name);
      auto& list = actions_[a].sign > 0 ? e.positive : e.negative;
      for (const auto& c : bound_[a])
        if (c) list.push_back(*c);
    }
  }
  InputMap out;
  for (InputEntry& e : entries) out.add(std::move(e));
  for (InputEntry& e : added) out.add(std::move(e));
  return out;
}

std::string Bindings::label(size_t action) const {
  const BindingAction& a = actions_[action];
  if (!a.has_negative) return a.names.front();
  return a.names.front() + (a.sign > 0 ? " +" : " -");
}

// Keys keep their own index, while the other devices count from their own base, so adding a key
// shifts no mouse or pad code. The second mouse button gives 1001.
int Bindings::code_of(std::optional<Control> c) {
  if (!c) return -1;
  if (*c < KEY_COUNT) return int(*c);
  if (*c < KEY_COUNT + POINTER_BUTTON_COUNT) return POINTER_CODES + int(*c - KEY_COUNT);
  return PAD_CODES + int(*c - KEY_COUNT - POINTER_BUTTON_COUNT);
}

// Inverse of code_of(). The result tells a valid empty slot (-1, true) from an unknown code
// (false); out is empty in both cases.
bool Bindings::control_of_code(int code, std::optional<Control>& out) {
  out.reset();
  if (code == -1) return true;
  if (code >= 0 && code < int(KEY_COUNT)) {
    out = Control(code);
  } else if (code >= POINTER_CODES && code < POINTER_CODES + int(POINTER_BUTTON_COUNT)) {
    out = Control(KEY_COUNT + (code - POINTER_CODES));
  } else if (code >= PAD_CODES && code < PAD_CODES + int(GAMEPAD_BUTTON_COUNT)) {
    out = Control(KEY_COUNT + POINTER_BUTTON_COUNT + (code - PAD_CODES));
  } else {
    return false;
  }
  return true;
}

}  // namespace wh
