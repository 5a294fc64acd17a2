#pragma once
// A horizontal slider from `minValue` (left) to `maxValue` (right). Pressing
// or dragging on it sets the value from the pointer's position; each change
// calls the `onValueChanged` operations with the new value (operations that
// take a float or an int, or nothing). The optional `fillRect` is stretched
// to the value and the `handleRect` placed at it, through their UiRect
// anchors. Game code sets the value with set_value(), which calls the
// operations when the value changes, as a drag would.
#include <vector>

#include "platform/ui/ui_call.hpp"
#include "platform/ui/ui_element.hpp"

namespace wh {

class Slider : public UiElement {
  WH_COMPONENT(Slider)
 public:
  float minValue = 0;
  float maxValue = 1;
  bool wholeNumbers = false;
  float value = 0;
  bool interactable = true;
  ObjRef fillRect;
  ObjRef handleRect;
  std::vector<UiCall> onValueChanged;

  void describe(Fields& f) override {
    f("minValue", minValue)("maxValue", maxValue)("wholeNumbers", wholeNumbers)("value", value)(
        "interactable", interactable)("fillRect", fillRect)("handleRect", handleRect)(
        "onValueChanged", onValueChanged);
  }
  std::string check() const override;
  void on_enable() override { refresh_visuals(); }

  bool raycast_target() const override { return true; }
  bool handles_pointer() const override { return true; }
  void on_pointer_down(const UiPointerEvent& e) override;
  void on_pointer_drag(const UiPointerEvent& e) override;

  void set_value(float v);
  void set_value_without_notify(float v);
  // The value as 0..1 between minValue and maxValue.
  float normalized_value() const;

 private:
  float clamp_value(float v) const;
  void drag_to(const UiPointerEvent& e);
  void refresh_visuals();
};

}  // namespace wh
