#pragma once
// Keyboard use of a menu screen: the arrow keys and Tab move a focus frame
// between the buttons and sliders a tap could reach now (on screen, switched
// on, not covered by a panel), Return or Space presses the button in focus,
// and left and right move the slider in focus (up and down leave it). The
// frame appears with the first key and hides again when a finger or the
// mouse is used. The back key (Escape) belongs to each screen's controller.
#include <vector>

#include "platform/core/component.hpp"

namespace wh {

class Slider;
class UiElement;

class MenuKeyboard : public Component {
  WH_COMPONENT(MenuKeyboard)
 public:
  static constexpr float SLIDER_STEP = 0.1f;  // of the range, for sliders of any value

  ObjRef focusFrame;     // drawn around the focused element (its rect is stretched over it)
  ObjRef firstSelected;  // the element the first key focuses, when it can be reached

  void describe(Fields& f) override {
    f.required("focusFrame", focusFrame)("firstSelected", firstSelected);
  }
  void start() override;
  void update() override;

  // The button or slider in focus; null while none is.
  UiElement* focused() const;

 private:
  struct Candidate {
    UiElement* element;
    Vec2 centre;  // window coordinates, +y down
  };
  void reachable(std::vector<Candidate>& out) const;
  // The focused element when a tap could reach it now.
  UiElement* reachable_focus() const;
  void arrow(Vec2 direction);
  void move(Vec2 direction);
  void step_in_order(int delta);
  void press();
  void focus(UiElement* e);
  void hide_frame();
  static void nudge(Slider& s, float direction);
  const Candidate* find(const std::vector<Candidate>& all, const UiElement* e) const;
  const Candidate* fallback(const std::vector<Candidate>& all) const;

  Ref<UiElement> focused_;
  Vec2 last_centre_{0};
  bool has_last_ = false;
};

}  // namespace wh
