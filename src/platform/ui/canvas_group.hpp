#pragma once
// Group opacity: `alpha` multiplies the opacity of everything below the
// object. At alpha 0 the subtree is neither drawn nor hit by the pointer.
// `interactable` false makes the buttons and sliders below ignore the
// pointer; `blocksRaycasts` false lets the pointer through to what is under.
#include "platform/core/component.hpp"

namespace wh {

class CanvasGroup : public Component {
  WH_COMPONENT(CanvasGroup)
 public:
  float alpha = 1;
  bool interactable = true;
  bool blocksRaycasts = true;

  void describe(Fields& f) override {
    f("alpha", alpha)("interactable", interactable)("blocksRaycasts", blocksRaycasts);
  }
};

}  // namespace wh
