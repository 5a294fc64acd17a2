#pragma once
// A button: pressed and released over it, it calls its `onClick` operations
// once, unless it is not `interactable` (or a canvas group above says so),
// in which case it ignores the pointer but still blocks what is under it. It
// tints the Image on its object by its state.
//
//   {"type": "Button", "onClick": [{"target": "GameManager",
//    "component": "GameManager", "operation": "btn_pause"}]}
#include <vector>

#include "platform/ui/ui_call.hpp"
#include "platform/ui/ui_element.hpp"

namespace wh {

class Button : public UiElement {
  WH_COMPONENT(Button)
 public:
  bool interactable = true;
  Color normalColor{1, 1, 1, 1};
  Color pressedColor{0.78f, 0.78f, 0.78f, 1};
  Color disabledColor{0.78f, 0.78f, 0.78f, 0.5f};
  std::vector<UiCall> onClick;

  void describe(Fields& f) override {
    f("interactable", interactable)("normalColor", normalColor)("pressedColor", pressedColor)(
        "disabledColor", disabledColor)("onClick", onClick);
  }
  std::string check() const override;

  bool raycast_target() const override { return true; }
  bool handles_pointer() const override { return true; }
  void on_pointer_down(const UiPointerEvent& e) override;
  void on_pointer_up(const UiPointerEvent& e) override;
  void on_click(const UiPointerEvent& e) override;
  void on_disable() override { pressed_ = false; }

  // Calls the click operations as a click would (when interactable).
  void click();
  // The colour the button's image is multiplied by now.
  Color tint(bool group_interactable) const;
  bool pressed() const { return pressed_; }

 private:
  bool pressed_ = false;
};

}  // namespace wh
