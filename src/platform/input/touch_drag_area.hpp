#pragma once
// A touch-drag area: while a pointer that went down on its rect drags, the
// movement of each frame, times `sensitivity`, is the value of two named axes
// of the joystick service (by default "Mouse X" and "Mouse Y", the look
// controls). Held still it reads 0; released, the device's axes answer again.
//
//   {"type": "UiRect", "anchorMin": [0.5, 0], "anchorMax": [1, 1], "sizeDelta": [0, 0]},
//   {"type": "TouchDragArea"}
#include <string>

#include "platform/ui/ui_element.hpp"

namespace wh {

class TouchDragArea : public UiElement {
  WH_COMPONENT(TouchDragArea)
 public:
  std::string horizontalAxisName = "Mouse X";  // "" for none
  std::string verticalAxisName = "Mouse Y";
  float sensitivity = 0.25f;  // axis units per rect unit moved

  void describe(Fields& f) override {
    f("horizontalAxisName", horizontalAxisName)("verticalAxisName", verticalAxisName)("sensitivity",
                                                                                      sensitivity);
  }

  bool raycast_target() const override { return true; }
  bool handles_pointer() const override { return true; }
  bool on_screen_control() const override { return true; }
  void on_pointer_down(const UiPointerEvent& e) override;
  void on_pointer_drag(const UiPointerEvent& e) override;
  void on_pointer_up(const UiPointerEvent& e) override;
  void on_disable() override;

  bool held() const { return pointer_ != NONE; }

 private:
  static constexpr int NONE = -1;
  void publish(Vec2 moved);

  int pointer_ = NONE;
  Vec2 last_{0};
};

}  // namespace wh
