#include "flow/buttons_animator.hpp"

#include "platform/core/world.hpp"
#include "platform/tween/tweener.hpp"

namespace wh {

WH_REGISTER_COMPONENT(ButtonsAnimator)

namespace {
constexpr float STEP = 0.2f;
}

void ButtonsAnimator::tip(int index, float z_degrees) {
  if (index < 0 || index >= int(Buttons.size())) return;
  // On unscaled time, so the wave also moves while the game is paused.
  if (Object* b = Buttons[size_t(index)].get())
    tween::rotate_local(*b, {0, 0, z_degrees}, 1.0f).unscaled();
}

void ButtonsAnimator::SideANimUp() {
  const int count = int(Buttons.size());
  if (curButtonId < 0) curButtonId = 0;  // a start below the row (content) begins at its first
  if (curButtonId >= count) {
    curButtonId = count - 1;
    invoke("SideAnimDown", STEP);
    return;
  }
  tip(curButtonId, -5.0f);
  ++curButtonId;
  invoke("SideANimUp", STEP);
}

void ButtonsAnimator::SideAnimDown() {
  if (curButtonId < 0) {
    curButtonId = 0;
    invoke("SideANimUp", STEP);
    return;
  }
  tip(curButtonId, 0.0f);
  --curButtonId;
  invoke("SideAnimDown", STEP);
}

}  // namespace wh
