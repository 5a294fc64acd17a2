#pragma once
// An on-screen steering wheel of the virtual input service: a pointer that
// goes down on it turns it by dragging round its centre, and the angle
// turned, over `maxAngle`, is the virtual axis `axisName` (-1 full left, 1
// full right; "Horizontal", as the steering buttons drive it). Released, the
// wheel is back at the centre and the axis lets the device answer again.
// Near the centre a drag has no clear angle: there it turns nothing.
//
//   {"type": "UiRect", "anchorMin": [0, 0], "anchorMax": [0, 0], "sizeDelta": [300, 300]},
//   {"type": "OnScreenWheel", "axisName": "Horizontal", "maxAngle": 120}
#include <string>

#include "platform/ui/ui_element.hpp"

namespace wh {

class OnScreenWheel : public UiElement {
  WH_COMPONENT(OnScreenWheel)
 public:
  std::string axisName = "Horizontal";
  float maxAngle = 120;       // degrees turned for full lock, each way
  float centreRadius = 0.2f;  // of the wheel's radius: the still middle
  Color rimColor{1, 1, 1, 0.3f};
  Color hubColor{0.1f, 0.1f, 0.1f, 0.45f};
  Color markColor{1, 0.85f, 0.2f, 0.9f};

  void describe(Fields& f) override {
    f("axisName", axisName)("maxAngle", maxAngle)("centreRadius", centreRadius)(
        "rimColor", rimColor)("hubColor", hubColor)("markColor", markColor);
  }
  std::string check() const override;

  bool raycast_target() const override { return true; }
  bool handles_pointer() const override { return true; }
  bool on_screen_control() const override { return true; }
  void on_pointer_down(const UiPointerEvent& e) override;
  void on_pointer_drag(const UiPointerEvent& e) override;
  void on_pointer_up(const UiPointerEvent& e) override;
  void draw(UiPainter& painter, const UiBox& box) override;
  void on_disable() override;

  bool held() const { return pointer_ != NONE; }
  // Degrees turned, to the right positive.
  float angle() const { return angle_; }
  // The axis value: -1..1.
  float value() const { return maxAngle > 0 ? angle_ / maxAngle : 0; }

 private:
  static constexpr int NONE = -1;
  // Follows the pointer round the centre; false where it is too near it.
  bool track(const UiPointerEvent& e);
  void publish();

  int pointer_ = NONE;
  float angle_ = 0;
  float bearing_ = 0;  // the pointer's last direction from the centre, degrees anticlockwise
  bool has_bearing_ = false;
};

}  // namespace wh
