#pragma once
// The cross-platform virtual input service: named axes and buttons fed by
// on-screen driving and action controls ("Horizontal", "Vertical", "Jump",
// "Fire", "Reload"). A name no on-screen control is working reads the device
// axis or button of the same name; a virtual button counts as held while its
// control or the device's button is held.
//
// Presses are latched at the start of a frame (ORDER: after the input service
// and the UI, which deliver this frame's pointer events to the controls), so
// "went down this frame" holds for the whole frame, every fixed step included.
#include <string>
#include <string_view>
#include <vector>

#include "platform/core/system.hpp"
#include "platform/input/axis_registry.hpp"

namespace wh {

class Input;

class VirtualInput : public System {
 public:
  static constexpr int ORDER = 100;

  explicit VirtualInput(World& world);
  int order() const override { return ORDER; }
  void begin_frame() override;

  // The current world's virtual input (game code).
  static float get_axis(std::string_view name);
  static bool get_button(std::string_view name);
  static bool get_button_down(std::string_view name);
  static bool get_button_up(std::string_view name);

  float axis_value(std::string_view name) const;
  bool button_held(std::string_view name) const;
  bool button_down(std::string_view name) const;
  bool button_up(std::string_view name) const;

  // On-screen controls, each under its own key.
  void set_axis(const void* owner, std::string_view name, float value, bool active) {
    axes_.set(owner, name, value, active);
  }
  void press(const void* owner, std::string_view name);
  void release(const void* owner, std::string_view name);
  void remove(const void* owner);

 private:
  struct Button {
    const void* owner;
    std::string name;
    bool live = false;  // as the control has it now
    bool pending_down = false;
    bool pending_up = false;
    bool held = false;  // as this frame sees it
    bool down = false;
    bool up = false;
  };
  Button& button(const void* owner, std::string_view name);
  bool any(std::string_view name, bool Button::*flag) const;

  Input& input_;
  AxisRegistry axes_;
  std::vector<Button> buttons_;
};

}  // namespace wh
