/*
 * Turns key, d-pad and stick input into three actions: a directional move, a step in layout order
 * and a press. Each action gathers the reachable elements afresh from the current layout and
 * checks the remembered focus against them, since a panel may have covered or disabled it since
 * the last key. If the focus is not among them, moves and steps go to the element chosen by
 * fallback, and a press does nothing. The focus method records the element and its screen
 * position, and hide_frame drops the element but keeps the position for the next fallback.
 */
#include "flow/menu_keyboard.hpp"

#include <algorithm>
#include <cmath>
#include <limits>

#include "flow/controls_screen.hpp"
#include "platform/core/world.hpp"
#include "platform/input/input.hpp"
#include "platform/render/renderer.hpp"
#include "platform/ui/button.hpp"
#include "platform/ui/slider.hpp"
#include "platform/ui/ui.hpp"

namespace wh {

WH_REGISTER_COMPONENT(MenuKeyboard)

namespace {

// Sideways distance weighs more than distance ahead, so that the arrows keep
// to rows and columns.
constexpr float SIDEWAYS_WEIGHT = 2;

// The element of an object that keys can work: an interactable button or slider.
UiElement* keyable(const Object& o) {
  // The button is tested first, so an object with both a usable button and a usable slider counts
  // as the button.
  if (Button* b = o.get_component<Button>(); b && b->active_and_enabled() && b->interactable)
    return b;
  if (Slider* s = o.get_component<Slider>(); s && s->active_and_enabled() && s->interactable)
    return s;
  return nullptr;
}

}  // namespace

void MenuKeyboard::start() {
  hide_frame();
}

UiElement* MenuKeyboard::focused() const {
  return focused_.get();
}

bool MenuKeyboard::back_pressed(const Input& input) {
  return input.get_key_down(Key::Escape) || input.get_gamepad_button_down(GamepadButton::B);
}

void MenuKeyboard::update() {
  const Input& input = world().system<Input>();
  const std::optional<Vec2> pad = pad_direction(input);  // the stick's state follows every frame
  if (ControlsScreen::capturing()) return;
  // This runs ahead of the keys: when a pointer event and an arrow key share a frame, the focus is
  // cleared first and the key then brings it back through fallback.
  if (!input.pointer_events().empty()) hide_frame();
  if (input.get_key_down(Key::Right)) arrow({1, 0});
  if (input.get_key_down(Key::Left)) arrow({-1, 0});
  if (input.get_key_down(Key::Down)) arrow({0, 1});
  if (input.get_key_down(Key::Up)) arrow({0, -1});
  if (pad) arrow(*pad);
  if (input.get_key_down(Key::Tab))
    step_in_order(input.get_key(Key::LeftShift) || input.get_key(Key::RightShift) ? -1 : 1);
  if (input.get_key_down(Key::Return) || input.get_key_down(Key::Space) ||
      input.get_gamepad_button_down(GamepadButton::A))
    press();
}

std::optional<Vec2> MenuKeyboard::pad_direction(const Input& input) {
  if (input.get_gamepad_button_down(GamepadButton::DpadRight)) return Vec2{1, 0};
  if (input.get_gamepad_button_down(GamepadButton::DpadLeft)) return Vec2{-1, 0};
  if (input.get_gamepad_button_down(GamepadButton::DpadDown)) return Vec2{0, 1};
  if (input.get_gamepad_button_down(GamepadButton::DpadUp)) return Vec2{0, -1};
  // The stick's y is +1 pushed down, as the screen's.
  const Vec2 stick{input.get_analog(AnalogAxis::PadLeftX), input.get_analog(AnalogAxis::PadLeftY)};
  const float reach = std::max(std::abs(stick.x), std::abs(stick.y));
  // Example: a push to 0.7 gives one move, easing to 0.5 and pushing to 0.7 again gives none, and
  // falling to 0.2 arms the stick for the next push.
  if (reach < STICK_REST) stick_pushed_ = false;
  if (stick_pushed_ || reach < STICK_PUSH) return std::nullopt;
  stick_pushed_ = true;
  // The larger axis wins and a tie goes to the horizontal one, so (0.7, 0.7) moves right.
  if (std::abs(stick.x) >= std::abs(stick.y)) return Vec2{stick.x > 0 ? 1.0f : -1.0f, 0};
  return Vec2{0, stick.y > 0 ? 1.0f : -1.0f};
}

void MenuKeyboard::reachable(std::vector<Candidate>& out) const {
  Ui& ui = world().system<Ui>();
  const Vec2 screen = world().system<Renderer>().window_size();
  for (const UiNode& n : ui.layout()) {
    UiElement* e = keyable(*n.object);
    if (!e || !n.box.interactable) continue;
    const Vec2 centre = ui.to_screen(n.box, n.box.centre());
    // The centre alone decides: an element partly outside the window still counts while its centre
    // is inside.
    if (centre.x < 0 || centre.y < 0 || centre.x > screen.x || centre.y > screen.y) continue;
    // Covered by a panel, or scaled away: a tap there would not reach it.
    if (ui.pick(centre) != e) continue;
    // Candidates stay in layout order, which is the order Tab follows and the one that settles
    // ties.
    out.push_back({e, centre});
  }
}

UiElement* MenuKeyboard::reachable_focus() const {
  std::vector<Candidate> all;
  reachable(all);
  const Candidate* c = find(all, focused());
  // The element is returned and not the Candidate, because the Candidate lives in the local list.
  return c ? c->element : nullptr;
}

// The result points into `all`, so it is valid only while that vector lives unchanged.
// step_in_order also relies on this to turn the pointer into an index.
const MenuKeyboard::Candidate* MenuKeyboard::find(const std::vector<Candidate>& all,
                                                  const UiElement* e) const {
  if (!e) return nullptr;
  for (const Candidate& c : all)
    if (c.element == e) return &c;
  return nullptr;
}

// Where focus goes when the focused element is out of reach: the designer's
// first choice, else the element nearest to where the focus was.
const MenuKeyboard::Candidate* MenuKeyboard::fallback(const std::vector<Candidate>& all) const {
  if (all.empty()) return nullptr;
  // has_last_ stays true once a focus position is known, even after the frame is hidden, so
  // firstSelected matters only before that. If it is unset or out of reach, the first candidate in
  // layout order is taken.
  if (!has_last_) {
    if (Object* first = firstSelected.get())
      if (const Candidate* c = find(all, keyable(*first))) return c;
    return &all.front();
  }
  const Candidate* best = &all.front();
  float best_d = std::numeric_limits<float>::max();
  for (const Candidate& c : all) {
    const float d = glm::length(c.centre - last_centre_);
    if (d < best_d) {
      best_d = d;
      best = &c;
    }
  }
  return best;
}

void MenuKeyboard::arrow(Vec2 direction) {
  // Directions are unit steps along one axis, so y is exactly 0 for left and right. If the focus
  // is not a reachable slider, the key moves the focus instead.
  if (direction.y == 0)
    if (auto* s = dynamic_cast<Slider*>(reachable_focus())) return nudge(*s, direction.x);
  move(direction);
}

void MenuKeyboard::nudge(Slider& s, float direction) {
  const float range = s.maxValue - s.minValue;
  // A tenth of the range: 0..1 moves by 0.1 and a whole-number 0..100 by 10. For a whole-number
  // 0..3 the rounding gives 0, and the minimum of 1 keeps the slider moving.
  const float step =
      s.wholeNumbers ? std::max(1.0f, std::round(range * SLIDER_STEP)) : range * SLIDER_STEP;
  s.set_value(s.value + direction * step);
}

void MenuKeyboard::move(Vec2 direction) {
  std::vector<Candidate> all;
  reachable(all);
  const Candidate* from = find(all, focused());
  // With no reachable focus, the key only places it; the direction is not used.
  if (!from) {
    if (const Candidate* c = fallback(all)) focus(c->element);
    return;
  }
  const Candidate* best = nullptr;
  float best_score = std::numeric_limits<float>::max();
  for (const Candidate& c : all) {
    const Vec2 d = c.centre - from->centre;
    const float ahead = d.x * direction.x + d.y * direction.y;
    // Drops what lies behind or level with the focus, and the focused element itself, whose
    // distance ahead is 0.
    if (ahead <= 1) continue;
    const float sideways = std::abs(d.x * direction.y - d.y * direction.x);
    // Example for a move right: an element at (100, 30) from the focus scores 100 + 2 * 30 = 160
    // and loses to one at (150, 0), which scores 150.
    const float score = ahead + SIDEWAYS_WEIGHT * sideways;
    if (score < best_score) {
      best_score = score;
      best = &c;
    }
  }
  // With nothing ahead the focus stays where it is; unlike Tab, the arrows do not wrap round.
  if (best) focus(best->element);
}

void MenuKeyboard::step_in_order(int delta) {
  std::vector<Candidate> all;
  reachable(all);
  if (all.empty()) return;
  const Candidate* from = find(all, focused());
  if (!from) {
    // fallback returns null only for an empty list, which was ruled out above.
    focus(fallback(all)->element);
    return;
  }
  const int n = int(all.size());
  // The remainder of a negative number is negative in C++, hence the added n: with 4 elements,
  // stepping back from index 0 gives (-1 + 4) % 4 = 3.
  const int next = ((int(from - all.data()) + delta) % n + n) % n;
  focus(all[size_t(next)].element);
}

void MenuKeyboard::press() {
  // A slider in focus, or a focus that is out of reach, makes the cast null and the key does
  // nothing.
  if (auto* b = dynamic_cast<Button*>(reachable_focus())) b->click();
}

void MenuKeyboard::focus(UiElement* e) {
  focused_ = e;
  if (!e) return;
  Vec2 centre;
  if (world().system<Ui>().screen_point_of(e->object(), centre)) {
    last_centre_ = centre;
    has_last_ = true;
  }
  Object* frame = focusFrame.get();
  if (!frame) return;
  // As a child of the focused element the frame is laid out with it and needs no update of its
  // own.
  frame->set_parent(&e->object(), false);
  frame->set_active(true);
}

void MenuKeyboard::hide_frame() {
  focused_ = nullptr;
  if (Object* frame = focusFrame.get()) frame->set_active(false);
}

}  // namespace wh
