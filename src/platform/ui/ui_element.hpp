#pragma once
// The base of the UI's components: what they draw and how they take the
// pointer. An object inside a canvas is hit by the pointer where it has an
// element that is a raycast target; the pointer's events then go to the
// nearest element on that object or above it that handles the pointer
// (a button, a slider, an on-screen stick), and nowhere if there is none, so
// a panel blocks what lies under it.
#include "platform/core/component.hpp"
#include "platform/ui/ui_box.hpp"

namespace wh {

class UiPainter;

struct UiPointerEvent {
  int pointer = 0;           // 0 the mouse, touches 1, 2, ...
  Vec2 screen{0};            // window coordinates (top left origin, +y down)
  Vec2 local{0};             // in the element's rect units (pivot at 0, +y up)
  Vec2 press_local{0};       // where the press began, same units
  UiBox box;                 // the element's box now
  bool inside = false;       // over the element (on release: a click)
  bool interactable = true;  // its canvas groups allow interaction
};

class UiElement : public Component {
 public:
  // Adds the element's look to the frame; `box` is where it is.
  virtual void draw(UiPainter&, const UiBox&) {}
  virtual bool raycast_target() const { return false; }
  virtual bool handles_pointer() const { return false; }
  // An on-screen control of the input service (a stick, a driving button):
  // left out, with what is below it, while the on-screen controls are hidden.
  virtual bool on_screen_control() const { return false; }
  virtual void on_pointer_down(const UiPointerEvent&) {}
  virtual void on_pointer_drag(const UiPointerEvent&) {}
  virtual void on_pointer_up(const UiPointerEvent&) {}
  // Pressed and released over the element.
  virtual void on_click(const UiPointerEvent&) {}
};

}  // namespace wh
