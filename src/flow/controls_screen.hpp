#pragma once
// The controls screen: every input of the player's bindings in a row, with
// its key, its other key and its gamepad button. Picking a cell waits for
// the new control: a key or mouse button for the key cells, a gamepad button
// for the gamepad cell; Escape, a tap or a control of the other kind cancels.
// A control another input had is swapped with this one's, and the message
// line says so. "Reset to defaults" brings back the defaults of every input.
//
// Rows are made by the content (`rows`, each with a "Caption" and the cells
// "Key", "AltKey" and "Pad", each with a "Label"); rows beyond the inputs are
// hidden. Opening hides `returnTo`; the back button, the back key and the
// gamepad's B close it (while no cell waits).
#include <optional>
#include <string>
#include <vector>

#include "platform/core/component.hpp"
#include "platform/input/bindings.hpp"

namespace wh {

class Text;

class ControlsScreen : public Component {
  WH_COMPONENT(ControlsScreen)
 public:
  ObjRef screen;    // shown while open
  ObjRef returnTo;  // optional: hidden while open
  std::vector<ObjRef> rows;
  Ref<Text> message;

  void describe(Fields& f) override;
  static void register_operations(Operations<ControlsScreen>& ops);
  void start() override;
  void update() override;
  void late_update() override;
  void on_destroy() override;

  void Open();
  void Close();
  // The cell of row `cell / 3`, slot `cell % 3` (key, other key, gamepad).
  void Pick(int cell);
  void ResetDefaults();

  bool is_open() const;
  // The input and slot whose new control is awaited.
  std::optional<std::pair<size_t, BindingSlot>> waiting() const { return waiting_; }

  // True while a controls screen is open in the running scene / while one
  // waits for a control (the menus' keys leave it alone then).
  static bool any_open();
  static bool capturing();

  // What a cell shows for a control: "A", "L Shift", "Right mouse", "RB"; "-" for none.
  static std::string shown(std::optional<Control> c);
  // A row's caption: what the input does.
  static std::string caption(const Bindings& b, size_t action);

 private:
  void refresh();
  Text* cell_label(size_t row, BindingSlot slot) const;
  void listen();
  void finish(std::optional<Control> c);
  std::optional<std::pair<size_t, BindingSlot>> waiting_;
  bool armed_ = false;    // the frame that started the wait is over
  bool holding_ = false;  // the wait ended this frame: the menus' keys still rest
  bool back_pressed_ = false;
  inline static const ControlsScreen* open_ = nullptr;
};

}  // namespace wh
