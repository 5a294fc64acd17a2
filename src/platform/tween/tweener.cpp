/*
 * Steps a list of tweens in `after_update`, feeding each entry's `apply` an eased progress until
 * it finishes or its target is gone. The helpers in `tween` read or take the start value when
 * called and wrap a setter in a lambda; entries refer to targets by handle, resolved again at each
 * step. A `TweenRef` looks its entry up by id each time, so configuring a tween that is gone
 * changes nothing. While the update loop runs, `tweens_` neither grows nor shrinks, so references
 * and indexes into it hold even when callbacks start or cancel tweens.
 */
#include "platform/tween/tweener.hpp"

#include <algorithm>

#include "platform/core/world.hpp"

namespace wh {

float ease_out(float t) {
  // Progress outside 0..1 is clamped, so the curve never overshoots; halfway in time (0.5) gives
  // 0.75.
  t = math::clamp01(t);
  return 1.0f - (1.0f - t) * (1.0f - t);
}

TweenRef& TweenRef::on_complete(std::function<void()> fn) {
  if (auto* e = owner_->find(id_)) e->done = std::move(fn);
  return *this;
}

TweenRef& TweenRef::unscaled(bool on) {
  if (auto* e = owner_->find(id_)) e->unscaled = on;
  return *this;
}

TweenRef& TweenRef::delay(float seconds) {
  if (auto* e = owner_->find(id_)) e->delay = std::max(0.0f, seconds);
  return *this;
}

// Also true while a tween waits out its delay or sits in `added_`, since `find` looks in both
// lists.
bool TweenRef::running() const {
  return owner_->find(id_) != nullptr;
}

Tweener::Entry* Tweener::find(uint32_t id) {
  // A tween made inside a callback is in `added_` until the update ends; without searching it, a
  // chained `delay` or `on_complete` there would be lost.
  for (auto* list : {&tweens_, &added_})
    for (Entry& e : *list)
      if (e.id == id) return &e;
  return nullptr;
}

TweenRef Tweener::add(SlotId target, bool is_component, float duration,
                      std::function<void(float)> apply) {
  Entry e;
  e.id = next_id_++;
  e.target = target;
  e.component = is_component;
  if (is_component) {
    // Records the owning object too, so that `cancel` on the object also reaches tweens of its
    // components.
    Component* c = world_.resolve_component(target);
    e.object = c ? c->object().id() : SlotId{};
  } else {
    e.object = target;
  }
  // A negative duration becomes 0, which finishes on the first counted step.
  e.duration = std::max(0.0f, duration);
  e.born_frame = world_.clock().frame_count();
  e.apply = std::move(apply);
  (updating_ ? added_ : tweens_).push_back(std::move(e));
  return {this, next_id_ - 1};
}

bool Tweener::target_alive(const Entry& e) const {
  return e.component ? world_.resolve_component(e.target) != nullptr
                     : world_.resolve_object(e.target) != nullptr;
}

void Tweener::after_update() {
  updating_ = true;
  const Clock& clock = world_.clock();
  for (size_t i = 0; i < tweens_.size(); ++i) {
    Entry& e = tweens_[i];
    // An empty `apply` marks a dead entry, left in place until the erase after the loop.
    if (!e.apply) continue;
    // A tween whose target is gone ends here without running its completion action.
    if (!target_alive(e)) {
      e.apply = nullptr;
      continue;
    }
    // A tween starts counting in the frame after it was made.
    if (e.born_frame >= clock.frame_count()) continue;
    float dt = e.unscaled ? clock.unscaled_delta_time() : clock.delta_time();
    // Only the part of the frame left after the delay counts as progress. With a delay of 0.05 and
    // frames of 0.02, the third frame uses the last 0.01 and passes 0.01 on to `elapsed`.
    if (e.delay > 0) {
      const float used = std::min(e.delay, dt);
      e.delay -= used;
      dt -= used;
      if (e.delay > 0) continue;
    }
    e.elapsed += dt;
    // The small margin absorbs rounding in the summed frame times. The last step passes exactly 1,
    // so the value lands on its target, and a duration of 0 always counts as finished and is never
    // divided by.
    const bool finished = e.elapsed + 1e-5f >= e.duration;
    e.apply(finished ? 1.0f : ease_out(e.elapsed / e.duration));
    if (finished) {
      // The action is moved out and the entry marked dead before the call, so the action runs once
      // and can start a follow-up tween, which goes to `added_`.
      auto done = std::move(tweens_[i].done);
      tweens_[i].apply = nullptr;
      if (done) done();
    }
  }
  std::erase_if(tweens_, [](const Entry& e) { return !e.apply; });
  // Joined only after the loop, so new tweens are first stepped by the next update.
  for (Entry& e : added_) tweens_.push_back(std::move(e));
  added_.clear();
  updating_ = false;
}

void Tweener::cancel(const Object& o) {
  for (auto* list : {&tweens_, &added_})
    for (Entry& e : *list)
      if (e.object == o.id()) e.apply = nullptr;
  // During an update the entries are only marked; erasing here would shift the list under the
  // running loop.
  if (!updating_) std::erase_if(tweens_, [](const Entry& e) { return !e.apply; });
}

namespace tween {
namespace {
Tweener& tweener(const Object& o) {
  return o.world().system<Tweener>();
}

TweenRef node_tween(Object& o, float duration, std::function<void(Node&, float)> apply) {
  // The lambda holds a reference that is resolved at each step, not a raw pointer to the object.
  ObjRef ref(&o);
  return tweener(o).add(o.id(), false, duration, [ref, apply = std::move(apply)](float t) {
    if (Object* x = ref.get()) apply(x->node(), t);
  });
}
}  // namespace

TweenRef move_local(Object& o, Vec3 to, float duration) {
  const Vec3 from = o.node().local_position();
  return node_tween(o, duration,
                    [from, to](Node& n, float t) { n.set_local_position(from + (to - from) * t); });
}

TweenRef move_local_x(Object& o, float x, float duration) {
  const float from = o.node().local_position().x;
  return node_tween(o, duration, [from, x](Node& n, float t) {
    // Reads the current position at each step and changes x alone, so it can run beside a y tween
    // on the same object; `move_local` writes all three axes.
    Vec3 p = n.local_position();
    p.x = from + (x - from) * t;
    n.set_local_position(p);
  });
}

TweenRef move_local_y(Object& o, float y, float duration) {
  const float from = o.node().local_position().y;
  return node_tween(o, duration, [from, y](Node& n, float t) {
    Vec3 p = n.local_position();
    p.y = from + (y - from) * t;
    n.set_local_position(p);
  });
}

TweenRef rotate_local(Object& o, Vec3 euler_to, float duration) {
  const Vec3 from = o.node().local_euler();
  // Adds a signed turn to the start angles, so an axis may end a full turn away from the number in
  // `euler_to` while facing the same way.
  const Vec3 delta(math::delta_angle(from.x, euler_to.x), math::delta_angle(from.y, euler_to.y),
                   math::delta_angle(from.z, euler_to.z));
  return node_tween(o, duration,
                    [from, delta](Node& n, float t) { n.set_local_euler(from + delta * t); });
}

TweenRef scale(Object& o, float uniform, float duration) {
  return scale(o, Vec3(uniform), duration);
}

TweenRef scale(Object& o, Vec3 to, float duration) {
  const Vec3 from = o.node().local_scale();
  return node_tween(o, duration,
                    [from, to](Node& n, float t) { n.set_local_scale(from + (to - from) * t); });
}

TweenRef value(Component& c, float from, float to, float duration, std::function<void(float)> set) {
  // Bound to the component's own handle, so `set` is no longer called once the component stops
  // resolving.
  return c.world().system<Tweener>().add(
      c.id(), true, duration,
      [from, to, set = std::move(set)](float t) { set(from + (to - from) * t); });
}

TweenRef color(Component& c, Color from, Color to, float duration, std::function<void(Color)> set) {
  return c.world().system<Tweener>().add(
      c.id(), true, duration,
      [from, to, set = std::move(set)](float t) { set(from + (to - from) * t); });
}

void cancel(Object& o) {
  tweener(o).cancel(o);
}

}  // namespace tween
}  // namespace wh
