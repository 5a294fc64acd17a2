#pragma once
// An object's rect inside its parent's. The anchors are fractions of the
// parent's rect (equal anchors pin a point, different ones stretch);
// `sizeDelta` is the size beyond what the anchors span; the pivot is the
// point of the rect that sits at the anchors' point plus the node's local
// position. The node's local scale and z rotation act about the pivot, so
// tweens of local y, scale and rotation move what is drawn. A UI object
// without a UiRect fills its parent.
//
//   {"type": "UiRect", "anchorMin": [0, 1], "anchorMax": [0, 1],
//    "pivot": [0, 1], "sizeDelta": [300, 80]}   (a top-left panel)
#include "platform/core/component.hpp"

namespace wh {

class UiRect : public Component {
  WH_COMPONENT(UiRect)
 public:
  Vec2 anchorMin{0.5f, 0.5f};
  Vec2 anchorMax{0.5f, 0.5f};
  Vec2 pivot{0.5f, 0.5f};
  Vec2 sizeDelta{100, 100};

  void describe(Fields& f) override {
    f("anchorMin", anchorMin)("anchorMax", anchorMax)("pivot", pivot)("sizeDelta", sizeDelta);
  }
  std::string check() const override;
};

}  // namespace wh
