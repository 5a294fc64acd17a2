#pragma once
// An on-screen stick: pressed anywhere on its rect, the pointer drags the
// knob, and the knob's offset from the rect's centre, over `range`, is the
// value of two named axes (by default "teachHor" and "teachVert" of the
// joystick service; with `useVirtualInput` of the virtual input service, as
// driving controls do). Released, the axes let the device answer again.
//
//   {"type": "UiRect", "anchorMin": [0, 0], "anchorMax": [0, 0], "sizeDelta": [240, 240]},
//   {"type": "OnScreenStick", "horizontalAxisName": "teachHor", "verticalAxisName": "teachVert"}
#include <string>

#include "platform/input/stick_control.hpp"
#include "platform/ui/ui_element.hpp"

namespace wh {

class OnScreenStick : public UiElement {
  WH_COMPONENT(OnScreenStick)
 public:
  std::string horizontalAxisName = "teachHor";  // "" for none
  std::string verticalAxisName = "teachVert";
  bool useVirtualInput = false;
  float range = 0;  // rect units of full deflection; 0: half the rect's smaller side
  float deadZone = 0.1f;
  float knobSize = 0.45f;  // of the rect
  Color baseColor{1, 1, 1, 0.3f};
  Color knobColor{1, 1, 1, 0.75f};

  void describe(Fields& f) override {
    f("horizontalAxisName", horizontalAxisName)("verticalAxisName", verticalAxisName)(
        "useVirtualInput", useVirtualInput)("range", range)("deadZone", deadZone)(
        "knobSize", knobSize)("baseColor", baseColor)("knobColor", knobColor);
  }
  std::string check() const override;

  bool raycast_target() const override { return true; }
  bool handles_pointer() const override { return true; }
  bool on_screen_control() const override { return true; }
  void on_pointer_down(const UiPointerEvent& e) override;
  void on_pointer_drag(const UiPointerEvent& e) override;
  void on_pointer_up(const UiPointerEvent& e) override;
  void draw(UiPainter& painter, const UiBox& box) override;
  void on_enable() override { publish(); }
  void on_disable() override;

  Vec2 value() const { return stick_.value(); }
  bool held() const { return stick_.active(); }

 private:
  void publish();
  StickControl stick_;
};

}  // namespace wh
