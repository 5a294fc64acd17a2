#pragma once
// Keyboard and gamepad use of a menu screen: the arrow keys, the d-pad or
// the left stick, and Tab move a focus frame between the buttons and sliders
// a tap could reach now (on screen, switched on, not covered by a panel),
// Return, Space or the gamepad's A presses the button in focus, and left and
// right move the slider in focus (up and down leave it). The frame appears
// with the first key and hides again when a finger or the mouse is used.
// The back key (Escape, or the gamepad's B: back_pressed) belongs to each
// screen's controller. While the controls screen waits for a new control,
// every key is its own.
#include <optional>
#include <vector>

#include "platform/core/component.hpp"

namespace wh {

class Input;
class Slider;
class UiElement;

class MenuKeyboard : public Component {
  WH_COMPONENT(MenuKeyboard)
 public:
  static constexpr float SLIDER_STEP = 0.1f;  // of the range, for sliders of any value
  // The stick moves the focus once each time it is pushed past STICK_PUSH,
  // and again only after it came back within STICK_REST.
  static constexpr float STICK_PUSH = 0.6f;
  static constexpr float STICK_REST = 0.3f;

  // The back key of the menus this frame: Escape or the gamepad's B.
  static bool back_pressed(const Input& input);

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
  // The direction the gamepad's d-pad or left stick was pushed to this frame, if any.
  std::optional<Vec2> pad_direction(const Input& input);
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
  bool stick_pushed_ = false;
};

}  // namespace wh
