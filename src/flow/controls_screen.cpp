/*
 * Lets the player rebind controls from a grid of cells. Pick marks a cell as waiting, late_update
 * arms the wait, and from then on update calls listen until an input arrives; finish then applies
 * or drops it and repaints the rows through refresh. The static open_ names the screen opened
 * last, and any_open and capturing answer through it so other menus can ask without a reference. A
 * back press only sets a flag in update, and late_update does the closing.
 */
#include "flow/controls_screen.hpp"

#include <fmt/format.h>

#include <cctype>
#include <map>

#include "flow/control_bindings.hpp"
#include "platform/core/world.hpp"
#include "platform/input/input.hpp"
#include "platform/ui/text.hpp"

namespace wh {

WH_REGISTER_COMPONENT(ControlsScreen)

namespace {

// Indexed by BindingSlot, so the order here must match the enum's. The strings are also the child
// names that cell_label searches for in each row.
constexpr const char* CELL_NAMES[BINDING_SLOTS] = {"Key", "AltKey", "Pad"};
constexpr const char* WAITING = "...";

// What the rows say for the inputs the game has; others show their name.
const std::map<std::string, std::pair<const char*, const char*>, std::less<>> CAPTIONS = {
    // name: (negative, positive)
    {"Horizontal", {"Left", "Right"}},
    {"Vertical", {"Backward", "Forward"}},
    {"Mouse X", {"Look left", "Look right"}},
    {"Mouse Y", {"Look down", "Look up"}},
    {"Mouse ScrollWheel", {"Wheel down", "Wheel up"}},
    {"Jump", {"", "Jump / brake"}},
    {"Sprint", {"", "Sprint"}},
    {"Toggle Walk", {"", "Walk / run"}},
    {"Fire", {"", "Fire"}},
    {"Reload", {"", "Reload"}},
    {"Slow Motion", {"", "Slow motion"}},
    {"Cancel", {"", "Cancel"}},
    {"Submit", {"", "Confirm"}},
};

// Looked up with the full name from control_name, so the gamepad entries keep their "pad " prefix.
const std::map<std::string, const char*, std::less<>> SHORT_NAMES = {
    {"left shift", "L Shift"},
    {"right shift", "R Shift"},
    {"left ctrl", "L Ctrl"},
    {"right ctrl", "R Ctrl"},
    {"left alt", "L Alt"},
    {"right alt", "R Alt"},
    {"mouse 0", "Left mouse"},
    {"mouse 1", "Right mouse"},
    {"mouse 2", "Middle mouse"},
    {"pad left shoulder", "LB"},
    {"pad right shoulder", "RB"},
    {"pad left stick", "L stick"},
    {"pad right stick", "R stick"},
    {"pad dpad up", "D-pad up"},
    {"pad dpad down", "D-pad down"},
    {"pad dpad left", "D-pad left"},
    {"pad dpad right", "D-pad right"},
};

}  // namespace

// Tries the short names first, then drops a "pad " prefix and capitalises the first letter. For
// example, a control named "space" shows as "Space", and "pad left shoulder" as "LB" straight from
// the table.
std::string ControlsScreen::shown(std::optional<Control> c) {
  if (!c) return "-";
  std::string name = control_name(*c);
  if (auto it = SHORT_NAMES.find(name); it != SHORT_NAMES.end()) return it->second;
  if (name.starts_with("pad ")) name = name.substr(4);
  // The cast to unsigned char matters: toupper is undefined for a negative char value.
  if (name.size() == 1)
    return std::string(1, char(std::toupper(static_cast<unsigned char>(name[0]))));
  name[0] = char(std::toupper(static_cast<unsigned char>(name[0])));
  return name;
}

// The sign of the action picks one half of the pair, so "Horizontal" gives "Right" when positive
// and "Left" otherwise. The index is not checked here; callers must pass one below
// actions().size().
std::string ControlsScreen::caption(const Bindings& b, size_t action) {
  const BindingAction& a = b.actions()[action];
  if (auto it = CAPTIONS.find(a.names.front()); it != CAPTIONS.end()) {
    const char* c = a.sign > 0 ? it->second.second : it->second.first;
    // An empty half, such as the negative side of "Jump", falls through to the bindings' own
    // label.
    if (*c) return c;
  }
  return b.label(action);
}

void ControlsScreen::describe(Fields& f) {
  f.required("screen", screen)("returnTo", returnTo)("rows", rows)("message", message);
}

void ControlsScreen::register_operations(Operations<ControlsScreen>& ops) {
  ops.add("Open", &ControlsScreen::Open)
      .add("Close", &ControlsScreen::Close)
      .add("Pick", &ControlsScreen::Pick)
      .add("ResetDefaults", &ControlsScreen::ResetDefaults);
}

// The scene may have been saved with the screen visible, so it is hidden at the start.
void ControlsScreen::start() {
  if (Object* s = screen.get()) s->set_active(false);
}

// The check keeps a second screen's destruction from clearing the pointer to the one that is open.
void ControlsScreen::on_destroy() {
  if (open_ == this) open_ = nullptr;
}

// Asks the whole hierarchy, so a screen under a hidden parent counts as closed.
bool ControlsScreen::is_open() const {
  const Object* s = screen.get();
  return s && s->active_in_hierarchy();
}

// open_ alone is not enough: the screen object may have been hidden without a call to Close.
bool ControlsScreen::any_open() {
  return open_ && open_->is_open();
}

// holding_ keeps this true for the rest of the frame in which a wait ended, so menus that ask do
// not act on the same key press.
bool ControlsScreen::capturing() {
  return any_open() && (open_->waiting_ || open_->holding_);
}

void ControlsScreen::Open() {
  Object* s = screen.get();
  // Without a screen nothing is touched; hiding returnTo anyway would leave the player with no
  // panel.
  if (!s) return;
  s->set_active(true);
  if (Object* r = returnTo.get()) r->set_active(false);
  // An old wait must go before refresh, which would otherwise paint its cell as waiting.
  waiting_.reset();
  if (Text* m = message.get())
    m->text =
        "Pick a cell, then press the new key or button. The mouse and the right stick look, "
        "the left stick moves.";
  refresh();
  open_ = this;
}

// Drops a pending wait without binding anything, then brings back the panel that Open hid.
void ControlsScreen::Close() {
  waiting_.reset();
  holding_ = false;
  if (Object* s = screen.get()) s->set_active(false);
  if (Object* r = returnTo.get()) r->set_active(true);
  if (open_ == this) open_ = nullptr;
}

// Returns null when the row, the cell, its label or the text component is missing; callers skip
// such cells.
Text* ControlsScreen::cell_label(size_t row, BindingSlot slot) const {
  if (row >= rows.size()) return nullptr;
  const Object* r = rows[row].get();
  const Object* cell = r ? r->find_child(CELL_NAMES[size_t(slot)]) : nullptr;
  const Object* label = cell ? cell->find_child("Label") : nullptr;
  return label ? label->get_component<Text>() : nullptr;
}

void ControlsScreen::refresh() {
  const Bindings& b = world().system<ControlBindings>().bindings();
  for (size_t row = 0; row < rows.size(); ++row) {
    Object* r = rows[row].get();
    if (!r) continue;
    const bool used = row < b.actions().size();
    // Rows are switched on again as well as off, so the grid follows the number of actions at each
    // refresh.
    r->set_active(used);
    if (!used) continue;
    if (Object* c = r->find_child("Caption"))
      if (Text* t = c->get_component<Text>()) t->text = caption(b, row);
    for (size_t s = 0; s < BINDING_SLOTS; ++s)
      if (Text* t = cell_label(row, BindingSlot(s))) t->text = shown(b.get(row, BindingSlot(s)));
  }
  // Comes after the loop, which has just written the cell's current control there.
  if (waiting_)
    if (Text* t = cell_label(waiting_->first, waiting_->second)) t->text = WAITING;
}

// Splits the flat cell number by the three slots: cell 7 is row 2, slot 1, the "AltKey" cell.
// Numbers outside the grid are ignored and leave an earlier wait as it was.
void ControlsScreen::Pick(int cell) {
  if (cell < 0) return;
  const size_t row = size_t(cell) / BINDING_SLOTS;
  const BindingSlot slot = BindingSlot(size_t(cell) % BINDING_SLOTS);
  const Bindings& b = world().system<ControlBindings>().bindings();
  if (row >= b.actions().size()) return;
  waiting_ = std::pair{row, slot};
  // The press that picked the cell may still count as new in this frame; unarmed, it cannot be
  // taken as the answer.
  armed_ = false;
  refresh();
  if (Text* m = message.get())
    m->text =
        slot == BindingSlot::Pad
            ? fmt::format("Press a gamepad button for \"{}\" (a key cancels).", caption(b, row))
            : fmt::format("Press a key or mouse button for \"{}\" (Escape cancels).",
                          caption(b, row));
}

void ControlsScreen::ResetDefaults() {
  waiting_.reset();
  world().system<ControlBindings>().reset();
  refresh();
  if (Text* m = message.get()) m->text = "Every control is back to its default.";
}

void ControlsScreen::update() {
  if (!is_open()) return;
  // While a cell waits, Escape and B belong to listen and must not close the screen.
  if (waiting_) {
    if (armed_) listen();
    return;
  }
  const Input& input = world().system<Input>();
  // Closing waits for late_update, so whoever asks any_open during this frame's updates still sees
  // the screen open and can leave the key alone.
  if (input.get_key_down(Key::Escape) || input.get_gamepad_button_down(GamepadButton::B))
    back_pressed_ = true;
}

// The control pressed for the waiting cell: a control of the cell's kind
// binds; Escape, a tap or a control of the other kind cancels.
void ControlsScreen::listen() {
  const Input& input = world().system<Input>();
  const bool pad_cell = waiting_->second == BindingSlot::Pad;
  // Gamepad buttons are tested before keys; if several go down in one frame, the lowest enum value
  // wins.
  for (int b = 0; b < int(GamepadButton::COUNT); ++b)
    if (input.get_gamepad_button_down(GamepadButton(b)))
      return finish(pad_cell ? std::optional(control_of(GamepadButton(b))) : std::nullopt);
  // Must precede the key loop, which would bind Escape to a key cell.
  if (input.get_key_down(Key::Escape)) return finish(std::nullopt);
  for (int k = 0; k < int(Key::COUNT); ++k)
    if (input.get_key_down(Key(k)))
      return finish(pad_cell ? std::nullopt : std::optional(control_of(Key(k))));
  // The primary button is left out because its press is the tap that cancels below.
  for (PointerButton p : {PointerButton::Secondary, PointerButton::Middle})
    if (input.get_pointer_button_down(p))
      return finish(pad_cell ? std::nullopt : std::optional(control_of(p)));
  for (const PointerEvent& e : input.pointer_events())
    if (e.phase == PointerPhase::Down && e.button == PointerButton::Primary)
      return finish(std::nullopt);
}

// Needs a waiting cell. The row and slot are copied out before the reset, and an empty control
// means cancelled.
void ControlsScreen::finish(std::optional<Control> c) {
  const auto [row, slot] = *waiting_;
  waiting_.reset();
  holding_ = true;
  ControlBindings& bindings = world().system<ControlBindings>();
  const Bindings& b = bindings.bindings();
  std::string said = "Not changed.";
  if (c) {
    const Bindings::Result r = bindings.bind(row, slot, *c);
    if (!r.changed) {
      said = fmt::format("\"{}\" already has {}.", caption(b, row), shown(c));
    } else if (!r.swapped) {
      said = fmt::format("\"{}\" now has {}.", caption(b, row), shown(c));
    } else if (r.swapped->action == row) {
      // The control came from the same row: with J and Space in its two key cells, picking Space
      // for the first leaves Space here and J in the other.
      said = fmt::format("\"{}\" now has {} here and {} in the other key.", caption(b, row),
                         shown(c), shown(r.swapped->now));
    } else {
      // The control came from another input. The message depends on whether that input got one in
      // exchange or is left with none.
      const std::string other = caption(b, r.swapped->action);
      said = r.swapped->now
                 ? fmt::format("{} moved from \"{}\" to \"{}\"; \"{}\" has {} instead.", shown(c),
                               other, caption(b, row), other, shown(r.swapped->now))
                 : fmt::format("{} moved from \"{}\" to \"{}\", which now has none there.",
                               shown(c), other, caption(b, row));
    }
  }
  if (Text* m = message.get()) m->text = said;
  refresh();
}

// Ends the frame's state: the hold is released, and a wait begun before this point listens from
// the next update on.
void ControlsScreen::late_update() {
  holding_ = false;
  if (waiting_) armed_ = true;
  if (!back_pressed_) return;
  back_pressed_ = false;
  Close();
}

}  // namespace wh
