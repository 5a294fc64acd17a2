/*
 * Keeps the list of canvases, flattens them into nodes_ and uses that list for both drawing and
 * pointer input. Drawing walks the nodes forwards and hit testing backwards, so what is drawn last
 * is hit first. A press stores a Capture with the id of the element hit, and later moves and the
 * release go to that element wherever the pointer is. The list is rebuilt on every layout() call,
 * so references into it do not outlive the next one.
 */
#include "platform/ui/ui.hpp"

#include <algorithm>

#include "platform/core/world.hpp"
#include "platform/render/renderer.hpp"
#include "platform/ui/canvas.hpp"
#include "platform/ui/ui_element.hpp"
#include "platform/ui/ui_painter.hpp"
#include "platform/ui/ui_resources.hpp"

namespace wh {

Ui::Ui(World& world)
    : world_(world),
      renderer_(world.system<Renderer>()),
      resources_(
          std::make_unique<UiResources>(renderer_, world.config().content_dir / "pictures")) {
  renderer_.add_overlay(this, 0);
}

// The renderer may already be gone when the world tears its services down,
// and it draws no frame after that, so the overlay is not taken back here.
Ui::~Ui() = default;

// Adding a canvas twice keeps its place. The serial grows with each new entry, so a canvas removed
// and added again comes after others with the same sortingOrder.
void Ui::add(Canvas* canvas) {
  if (std::find(canvases_.begin(), canvases_.end(), canvas) != canvases_.end()) return;
  canvas->serial_ = ++canvas_serial_;
  canvases_.push_back(canvas);
}

void Ui::remove(Canvas* canvas) {
  std::erase(canvases_, canvas);
}

Vec2 Ui::screen_size() const {
  return renderer_.screen_size();
}

// Scales window units to pixels and flips y to point up. With a 1280 x 720 window and a 2560 x
// 1440 screen, (100, 20) becomes (200, 1400). A window side of 0 uses the factor 1 instead of
// dividing by it.
Vec2 Ui::to_pixels(Vec2 screen) const {
  const Vec2 px = renderer_.screen_size(), win = renderer_.window_size();
  const Vec2 k{win.x > 0 ? px.x / win.x : 1.0f, win.y > 0 ? px.y / win.y : 1.0f};
  return {screen.x * k.x, (win.y - screen.y) * k.y};
}

// The way back from to_pixels, after the box's own map: pixel (200, 1400) in the same example
// gives (100, 20).
Vec2 Ui::to_screen(const UiBox& box, Vec2 local) const {
  const Vec2 p = box.to_screen.apply(local);
  const Vec2 px = renderer_.screen_size(), win = renderer_.window_size();
  const Vec2 k{px.x > 0 ? win.x / px.x : 1.0f, px.y > 0 ? win.y / px.y : 1.0f};
  return {p.x * k.x, win.y - p.y * k.y};
}

// Rebuilds nodes_ from the current state and returns a reference to it. box_of, hit_test and
// make_event call this too, so copy what must survive them.
const std::vector<UiNode>& Ui::layout() {
  // Roots only: a canvas inside another is laid out as a rect of the outer one.
  std::vector<Canvas*> roots;
  // Only an active outer canvas makes this one nested; under a disabled one it is laid out as a
  // root of its own.
  for (Canvas* c : canvases_) {
    const Object* p = c->object().parent();
    bool nested = false;
    for (; p && !nested; p = p->parent())
      if (const Canvas* outer = p->get_component<Canvas>(); outer && outer->active_and_enabled())
        nested = true;
    if (!nested) roots.push_back(c);
  }
  std::stable_sort(roots.begin(), roots.end(), [](const Canvas* a, const Canvas* b) {
    return a->sortingOrder != b->sortingOrder ? a->sortingOrder < b->sortingOrder
                                              : a->serial_ < b->serial_;
  });
  UiLayout::build(roots, screen_size(), nodes_, !world_.app().on_screen_controls_shown);
  return nodes_;
}

// Searches the last layout without rebuilding it, so callers run layout() first. When the object
// is not in the list, out is left as it was.
bool Ui::find_box(const Object& o, UiBox& out) {
  for (const UiNode& n : nodes_)
    if (n.object == &o) {
      out = n.box;
      return true;
    }
  return false;
}

bool Ui::box_of(const Object& o, UiBox& out) {
  layout();
  return find_box(o, out);
}

bool Ui::screen_point_of(const Object& o, Vec2& out) {
  UiBox box;
  if (!box_of(o, box)) return false;
  out = to_screen(box, box.centre());
  return true;
}

bool Ui::node_is_target(const UiNode& n) const {
  if (!n.box.blocks_raycasts) return false;
  for (const auto& c : n.object->components()) {
    const auto* e = dynamic_cast<const UiElement*>(c.get());
    if (e && e->active_and_enabled() && e->raycast_target()) return true;
  }
  return false;
}

// Climbs the parent indices from the node hit up to its canvas, whose parent is -1. On each object
// the first active element that handles the pointer wins.
UiElement* Ui::handler_of(int node_index) const {
  for (int i = node_index; i >= 0; i = nodes_[size_t(i)].parent)
    for (const auto& c : nodes_[size_t(i)].object->components()) {
      auto* e = dynamic_cast<UiElement*>(c.get());
      if (e && e->active_and_enabled() && e->handles_pointer()) return e;
    }
  return nullptr;
}

// The first target found from the top ends the search even if it has no handler, which is how a
// panel shields what lies under it.
UiHit Ui::hit_test(Vec2 screen) {
  layout();
  const Vec2 p = to_pixels(screen);
  UiHit hit;
  for (int i = int(nodes_.size()) - 1; i >= 0; --i) {
    const UiNode& n = nodes_[size_t(i)];
    if (!node_is_target(n)) continue;
    const Vec2 local = n.box.to_screen.inverse().apply(p);
    if (!n.box.contains(local)) continue;
    hit.object = n.object;
    hit.handler = handler_of(i);
    hit.box = n.box;
    // A label hit inside a button reports the button's box, so local is in the handler's units, as
    // it is in later events.
    if (hit.handler) find_box(hit.handler->object(), hit.box);
    hit.local = hit.box.to_screen.inverse().apply(p);
    return hit;
  }
  return hit;
}

Ui::Capture* Ui::capture_of(int pointer) {
  for (Capture& c : captures_)
    if (c.pointer == pointer) return &c;
  return nullptr;
}

UiElement* Ui::captured(int pointer) const {
  for (const Capture& c : captures_)
    if (c.pointer == pointer) return dynamic_cast<UiElement*>(resolve_component(c.element));
  return nullptr;
}

// Looks the element up by id each time, so it returns false if the element has been destroyed
// since the press.
bool Ui::make_event(const Capture& c, Vec2 screen, UiPointerEvent& e) {
  auto* element = dynamic_cast<UiElement*>(resolve_component(c.element));
  if (!element) return false;
  layout();
  e.pointer = c.pointer;
  e.screen = screen;
  e.press_local = c.press_local;
  // An element hidden since the press keeps its last place as far as the
  // pointer is concerned: it still gets the release.
  if (!find_box(element->object(), e.box)) e.box = {};
  e.local = e.box.to_screen.inverse().apply(to_pixels(screen));
  e.interactable = e.box.interactable;
  return true;
}

void Ui::pointer_down(int pointer, Vec2 screen) {
  // A second press without a release first lets go of the old one, so a pointer has at most one
  // capture.
  pointer_cancel(pointer);
  const UiHit hit = hit_test(screen);
  if (!hit.handler) return;
  // Stored before the element is told, so captured() already names it inside on_pointer_down.
  captures_.push_back({pointer, hit.handler->id(), hit.local});
  UiPointerEvent e;
  if (!make_event(captures_.back(), screen, e)) return;
  e.inside = true;
  hit.handler->on_pointer_down(e);
}

void Ui::pointer_move(int pointer, Vec2 screen) {
  Capture* c = capture_of(pointer);
  if (!c) return;
  UiPointerEvent e;
  if (!make_event(*c, screen, e)) return;
  UiElement* element = dynamic_cast<UiElement*>(resolve_component(c->element));
  // Compares handlers, not objects: the pointer over a button's label still counts as inside the
  // button.
  e.inside = hit_test(screen).handler == element;
  element->on_pointer_drag(e);
}

void Ui::pointer_up(int pointer, Vec2 screen) {
  Capture* c = capture_of(pointer);
  if (!c) return;
  // The capture is copied and erased before any callback runs, so a callback finds the pointer
  // free and can start a new press without losing it afterwards.
  const Capture held = *c;
  std::erase_if(captures_, [pointer](const Capture& x) { return x.pointer == pointer; });
  UiPointerEvent e;
  if (!make_event(held, screen, e)) return;
  UiElement* element = dynamic_cast<UiElement*>(resolve_component(held.element));
  e.inside = hit_test(screen).handler == element;
  element->on_pointer_up(e);
  if (e.inside) element->on_click(e);
}

void Ui::pointer_cancel(int pointer) {
  Capture* c = capture_of(pointer);
  if (!c) return;
  const Capture held = *c;
  std::erase_if(captures_, [pointer](const Capture& x) { return x.pointer == pointer; });
  UiPointerEvent e;
  // A cancel has no point of its own, so the event carries the default screen point (0, 0). The
  // element gets its release but no click.
  if (!make_event(held, e.screen, e)) return;
  e.inside = false;
  dynamic_cast<UiElement*>(resolve_component(held.element))->on_pointer_up(e);
}

bool Ui::click(Vec2 screen) {
  constexpr int CLICK_POINTER = 1000;  // apart from the mouse and touches
  pointer_down(CLICK_POINTER, screen);
  // Read between press and release, because pointer_up erases the capture.
  const bool taken = captured(CLICK_POINTER) != nullptr;
  pointer_up(CLICK_POINTER, screen);
  return taken;
}

void Ui::set_font_files(std::filesystem::path regular, std::filesystem::path bold) {
  resources_->set_font_files(std::move(regular), std::move(bold));
}

void Ui::draw_overlay(Draw2D& draw) {
  layout();
  resources_->sync();
  UiPainter painter(draw, *resources_);
  // Nodes are in draw order, parents before children, and elements on one object draw in component
  // order.
  for (const UiNode& n : nodes_)
    for (const auto& c : n.object->components())
      if (auto* e = dynamic_cast<UiElement*>(c.get()); e && e->active_and_enabled())
        e->draw(painter, n.box);
}

}  // namespace wh
