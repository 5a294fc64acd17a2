/*
 * Projects world positions through the minimap camera and places UI markers at the matching points
 * of the picture. Every late_update handles the followed object and the goal separately; each
 * needs the map's camera and the view's box, and switches its marker off when one is missing. The
 * goal comes from a cached list of tagged objects, so the object tree is walked again only after a
 * layout change.
 */
#include "flow/minimap_markers.hpp"

#include <algorithm>
#include <cmath>
#include <vector>

#include "platform/core/object.hpp"
#include "platform/core/world.hpp"
#include "platform/paths/minimap_follow.hpp"
#include "platform/render/camera.hpp"
#include "platform/ui/ui.hpp"

namespace wh {

WH_REGISTER_COMPONENT(MinimapMarkers)

namespace {

// A world point on the picture: UI units from the picture's centre.
Vec2 on_picture(const Camera& camera, Vec2 size, Vec3 world) {
  // Viewport coordinates have their middle at 0.5, so on a picture 200 units wide x = 0.75 lands
  // 50 units right of the centre.
  const Vec3 v = camera.world_to_viewport_point(world);
  return {(v.x - 0.5f) * size.x, (v.y - 0.5f) * size.y};
}

void place(Object& marker, Vec2 at) {
  // The marker keeps its own z; only x and y come from the map.
  const Vec3 p = marker.node().local_position();
  marker.node().set_local_position(Vec3(at.x, at.y, p.z));
}

}  // namespace

void MinimapMarkers::describe(Fields& f) {
  f("map", map)("view", view)("playerMarker", playerMarker)("goalMarker", goalMarker)("goalTag",
                                                                                      goalTag);
}

void MinimapMarkers::late_update() {
  place_player();
  place_goal();
}

void MinimapMarkers::place_player() {
  Object* marker = playerMarker.get();
  const Object* m = map.get();
  const Camera* camera = m ? m->get_component<Camera>() : nullptr;
  const MinimapFollow* follow = m ? m->get_component<MinimapFollow>() : nullptr;
  const Object* target = follow ? follow->get_target() : nullptr;
  UiBox box;
  // An empty placeholder is followed only until the player has something to move.
  const bool shown = target && !target->components().empty();
  // box_of comes last because it needs a view and fills box, which is used only past this check.
  if (!marker || !camera || !shown || !view || !world().system<Ui>().box_of(*view.get(), box)) {
    if (marker) marker->set_active(false);
    return;
  }
  marker->set_active(true);
  const Vec3 at = target->node().position();
  const Vec2 here = on_picture(*camera, box.size(), at);
  // The heading comes from projecting a second point 5 units ahead, so the camera's own rotation
  // is already accounted for.
  const Vec2 ahead = on_picture(*camera, box.size(), at + target->node().forward() * 5.0f);
  // The position is set before the heading test, so the marker still moves when its angle is kept.
  place(*marker, here);
  const Vec2 d = ahead - here;
  if (std::hypot(d.x, d.y) < 1e-4f) return;  // heading straight up or down: keep the last
  // The marker's picture points up (+y); the angle is counter-clockwise.
  const float angle = std::atan2(-d.x, d.y) * math::RAD2DEG;
  // A heading to the right, d = (1, 0), gives -90 degrees, a clockwise quarter turn; one straight
  // up the picture gives 0.
  marker->node().set_local_euler(Vec3(0, 0, angle));
}

void MinimapMarkers::place_goal() {
  Object* marker = goalMarker.get();
  if (!marker) return;
  Object* goal = first_active_goal();
  const Object* m = map.get();
  const Camera* camera = m ? m->get_component<Camera>() : nullptr;
  UiBox box;
  if (!goal || !camera || !view || !world().system<Ui>().box_of(*view.get(), box)) {
    marker->set_active(false);
    return;
  }
  marker->set_active(true);
  // A side of 20 units or less leaves zero or a negative half here, which is why the divisors
  // below are held to at least 1.
  const Vec2 half = box.size() * 0.5f - Vec2(EDGE_MARGIN);
  Vec2 at = on_picture(*camera, box.size(), goal->node().position());
  // Beyond the picture: on its edge, in the goal's direction.
  const float over =
      std::max(std::abs(at.x) / std::max(half.x, 1.0f), std::abs(at.y) / std::max(half.y, 1.0f));
  // Dividing both axes by the same factor keeps the direction: with half = (90, 90), a goal at
  // (180, 45) has over = 2 and lands at (90, 22.5).
  if (over > 1) at = at / over;
  place(*marker, at);
}

Object* MinimapMarkers::first_active_goal() {
  if (goalTag.empty()) return nullptr;
  // The initial value of tagged_layout_ is the largest uint64_t, which makes the first call
  // gather. Changing goalTag alone does not refresh the list.
  if (tagged_layout_ != world().layout_version()) {
    tagged_layout_ = world().layout_version();
    tagged_.clear();
    // Roots and children are pushed in reverse so that the first one is popped first, with its
    // whole subtree ahead of its next sibling.
    std::vector<Object*> stack(world().roots().rbegin(), world().roots().rend());
    while (!stack.empty()) {
      Object* o = stack.back();
      stack.pop_back();
      if (o->tag() == goalTag) tagged_.emplace_back(o);
      stack.insert(stack.end(), o->children().rbegin(), o->children().rend());
    }
  }
  for (const ObjRef& ref : tagged_)
    if (Object* o = ref.get(); o && o->active_in_hierarchy() && !o->destroying()) return o;
  return nullptr;
}

}  // namespace wh
