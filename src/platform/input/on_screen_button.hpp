#pragma once
// An on-screen driving or action button of the virtual input service: while
// a pointer holds it, the virtual button `buttonName` is held (it went down
// in the frame the press arrived) and the virtual axis `axisName` reads
// `axisValue` (a steering button: "Horizontal" at -1 or 1; the hand brake:
// "Jump" at 1). Its look is the Image on the same object.
//
//   {"type": "OnScreenButton", "buttonName": "Fire"}
//   {"type": "OnScreenButton", "axisName": "Horizontal", "axisValue": -1}
#include <string>

#include "platform/ui/ui_element.hpp"

namespace wh {

class OnScreenButton : public UiElement {
  WH_COMPONENT(OnScreenButton)
 public:
  std::string buttonName;  // "" for none
  std::string axisName;    // "" for none
  float axisValue = 1;

  void describe(Fields& f) override {
    f("buttonName", buttonName)("axisName", axisName)("axisValue", axisValue);
  }
  std::string check() const override;

  bool raycast_target() const override { return true; }
  bool handles_pointer() const override { return true; }
  bool on_screen_control() const override { return true; }
  void on_pointer_down(const UiPointerEvent& e) override;
  void on_pointer_up(const UiPointerEvent& e) override;
  void on_disable() override;

  bool held() const { return pointer_ != NONE; }

 private:
  static constexpr int NONE = -1;
  int pointer_ = NONE;
};

}  // namespace wh
