/*
 * Flattens canvas trees into a list of nodes in draw order, each object before its children.
 * build() makes a box for each canvas, and add_subtree() descends from there, deriving every box
 * from its parent's with child_box(). A node stores its parent's index, -1 for a canvas, and that
 * index is always lower than its own. Canvases are taken in the order given, so the caller sorts
 * them.
 */
#include "platform/ui/ui_layout.hpp"

#include <algorithm>
#include <cmath>

#include "platform/core/object.hpp"
#include "platform/ui/canvas.hpp"
#include "platform/ui/canvas_group.hpp"
#include "platform/ui/ui_element.hpp"
#include "platform/ui/ui_rect.hpp"

namespace wh {
namespace {

constexpr float HIDDEN_ALPHA = 1e-3f;

// The direction of the rotated x axis in the xy plane, which reduces a 3D rotation to the one
// angle a flat box can use.
float z_angle(const Node& n) {
  const Vec3 x = n.local_rotation() * Vec3(1, 0, 0);
  return std::atan2(x.y, x.x);
}

// Opacity multiplies down the tree, 0.5 inside 0.5 giving 0.25, and the flags can only be switched
// off: a group cannot re-enable what one above it disabled.
void apply_group(const Object& o, UiBox& box) {
  const CanvasGroup* g = o.get_component<CanvasGroup>();
  if (!g || !g->enabled()) return;
  box.alpha *= std::clamp(g->alpha, 0.0f, 1.0f);
  box.interactable = box.interactable && g->interactable;
  box.blocks_raycasts = box.blocks_raycasts && g->blocksRaycasts;
}

bool holds_on_screen_control(const Object& o) {
  for (const auto& c : o.components())
    if (const auto* e = dynamic_cast<const UiElement*>(c.get()); e && e->on_screen_control())
      return true;
  return false;
}

}  // namespace

UiBox UiLayout::child_box(const Object& o, const UiBox& parent) {
  // Without a UiRect the object fills its parent, with its pivot in the centre.
  Vec2 anchor_min{0, 0}, anchor_max{1, 1}, pivot{0.5f, 0.5f}, size_delta{0, 0};
  if (const UiRect* r = o.get_component<UiRect>()) {
    anchor_min = r->anchorMin;
    anchor_max = r->anchorMax;
    pivot = r->pivot;
    size_delta = r->sizeDelta;
  }
  const Vec2 psize = parent.size();
  const Vec2 a0 = parent.min + anchor_min * psize;
  const Vec2 a1 = parent.min + anchor_max * psize;
  // sizeDelta is added to the span between the anchors: in a parent 200 wide, anchors 0 and 1 with
  // a sizeDelta of -20 give 180, from -90 to 90 around a centred pivot.
  const Vec2 size = (a1 - a0) + size_delta;
  const Vec2 anchor_point = a0 + (a1 - a0) * pivot;
  const Node& n = o.node();
  const Vec2 pos = anchor_point + Vec2(n.local_position());
  // Starts as a copy so that opacity, flags and canvas_scale carry down; apply_group then narrows
  // them.
  UiBox box = parent;
  box.min = -pivot * size;
  box.max = (Vec2(1) - pivot) * size;
  // Applied from right to left: scale and rotate about the pivot, move into place in the parent,
  // then the parent's map. Another order would scale or turn the offset too.
  box.to_screen = parent.to_screen * Affine2::translate(pos) * Affine2::rotate(z_angle(n)) *
                  Affine2::scale(Vec2(n.local_scale()));
  apply_group(o, box);
  return box;
}

void UiLayout::add_subtree(Object& o, const UiBox& parent, int parent_index,
                           std::vector<UiNode>& out, bool hide_controls) {
  if (!o.active_in_hierarchy()) return;
  if (hide_controls && holds_on_screen_control(o)) return;
  const UiBox box = child_box(o, parent);
  // Group opacity never exceeds 1, so nothing below a hidden object could be visible and the whole
  // subtree is skipped.
  if (box.alpha <= HIDDEN_ALPHA) return;
  const int index = int(out.size());
  out.push_back({&o, box, parent_index});
  for (Object* c : o.children()) add_subtree(*c, box, index, out, hide_controls);
}

void UiLayout::build(const std::vector<Canvas*>& canvases, Vec2 screen, std::vector<UiNode>& out,
                     bool hide_controls) {
  out.clear();
  for (Canvas* c : canvases) {
    Object& o = c->object();
    if (!o.active_in_hierarchy()) continue;
    const float scale = c->scale_factor(screen);
    const Vec2 size = screen / scale;
    UiBox box;
    box.canvas_scale = scale;
    box.min = -size * 0.5f;
    box.max = size * 0.5f;
    // The canvas's origin is its centre. On a 1280 x 720 screen at scale 2 the size is 640 x 360,
    // and the corner (-320, -180) moves to (0, 0) before scaling.
    box.to_screen = Affine2::scale(Vec2(scale)) * Affine2::translate(size * 0.5f);
    apply_group(o, box);
    if (box.alpha <= HIDDEN_ALPHA) continue;
    const int index = int(out.size());
    out.push_back({&o, box, -1});
    for (Object* child : o.children()) add_subtree(*child, box, index, out, hide_controls);
  }
}

}  // namespace wh
