#pragma once
// The side wave of a row of buttons: each tips to -5 degrees in turn, 0.2 s
// apart, then they return in reverse order, for as long as the object lives.
#include <vector>

#include "platform/core/component.hpp"

namespace wh {

class ButtonsAnimator : public Component {
  WH_COMPONENT(ButtonsAnimator)
 public:
  std::vector<ObjRef> Buttons;
  int curButtonId = 0;

  void describe(Fields& f) override { f("Buttons", Buttons)("curButtonId", curButtonId); }
  static void register_operations(Operations<ButtonsAnimator>& ops) {
    ops.add("SideANimUp", &ButtonsAnimator::SideANimUp)
        .add("SideAnimDown", &ButtonsAnimator::SideAnimDown);
  }
  void start() override { SideANimUp(); }
  void SideANimUp();
  void SideAnimDown();

 private:
  void tip(int index, float z_degrees);
};

}  // namespace wh
