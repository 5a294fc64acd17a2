/*
 * Turns the broadphase's overlapping pairs into enter, stay and exit calls on components. After a
 * step, detect tests the pairs that involve a trigger, builds a sorted list of overlapping
 * colliders and merges it with the list of the step before; the differences wait in queues until
 * deliver sends them to both sides. The step's own dispatcher skips those same pairs, so triggers
 * cause no contact response. Colliders are held by id and looked up again before use, because
 * handlers may destroy them. For a collider that goes away, drop has to queue its exits before
 * deliver_exits_of can send them.
 */
#include "platform/physics/internal/trigger_tracker.hpp"

#include <algorithm>

#include "platform/core/object.hpp"
#include "platform/core/world.hpp"
#include "platform/physics/collider.hpp"
#include "platform/physics/internal/overlap.hpp"
#include "platform/physics/internal/physics_impl.hpp"

namespace wh::detail {
namespace {

// The first index fills the upper half, so sorting by key sorts by the first collider and then by
// the second: indices 3 and 7 give 3 * 2^32 + 7.
uint64_t pair_key(SlotId a, SlotId b) {
  return (uint64_t(a.index) << 32) | b.index;
}

// The cast is unchecked, so the id must be a collider's; add_overlap ensures that by taking ids
// from colliders alone.
Collider* resolve(World& world, SlotId id) {
  return static_cast<Collider*>(world.resolve_component(id));
}

void step_near_callback(btBroadphasePair& pair, btCollisionDispatcher& dispatcher,
                        const btDispatcherInfo& info) {
  if (!is_trigger_pair(pair)) btCollisionDispatcher::defaultNearCallback(pair, dispatcher, info);
}

}  // namespace

StepDispatcher::StepDispatcher(btCollisionConfiguration* config) : btCollisionDispatcher(config) {
  setNearCallback(&step_near_callback);
}

// One trigger is enough to make the pair a trigger pair; an object without a proxy counts as
// solid.
bool is_trigger_pair(const btBroadphasePair& pair) {
  const Proxy* a = proxy_of(static_cast<const btCollisionObject*>(pair.m_pProxy0->m_clientObject));
  const Proxy* b = proxy_of(static_cast<const btCollisionObject*>(pair.m_pProxy1->m_clientObject));
  return (a && a->trigger) || (b && b->trigger);
}

void TriggerTracker::add_overlap(const Collider* a, const Collider* b) {
  if (!a || !b || a == b) return;
  SlotId x = a->id(), y = b->id();
  // The lower index goes first, so (7, 3) and (3, 7) get the same key and count as one overlap.
  if (y.index < x.index) std::swap(x, y);
  next_.push_back({pair_key(x, y), x, y});
}

void TriggerTracker::detect(btOverlappingPairCache& cache) {
  // Counting starts at 1, which leaves 0 in a Tested entry to mean that the pair was not tested
  // yet.
  ++step_;
  next_.clear();
  btBroadphasePairArray& pairs = cache.getOverlappingPairArray();
  for (int i = 0; i < pairs.size(); ++i) {
    const btBroadphasePair& pair = pairs[i];
    const auto* a = static_cast<const btCollisionObject*>(pair.m_pProxy0->m_clientObject);
    const auto* b = static_cast<const btCollisionObject*>(pair.m_pProxy1->m_clientObject);
    Proxy* pa = proxy_of(a);
    Proxy* pb = proxy_of(b);
    if (!pa || !pb || (!pa->trigger && !pb->trigger)) continue;
    // Going through uint32_t keeps a negative id from spreading its sign bits over the other half
    // of the key.
    const uint64_t key = (uint64_t(uint32_t(pair.m_pProxy0->m_uniqueId)) << 32) |
                         uint32_t(pair.m_pProxy1->m_uniqueId);
    Tested& t = tested_[key];
    const bool fresh = t.step == 0;
    // Both calls are made up front, because the || below would skip the second one when the first
    // is true.
    const bool moved_a = pa->moved(*a, step_), moved_b = pb->moved(*b, step_);
    if (fresh || moved_a || moved_b) {
      t.parts.clear();
      overlapping_parts(*a, *b, t.parts);
    }
    t.step = step_;
    for (const auto& [x, y] : t.parts) add_overlap(pa->part(x), pb->part(y));
  }
  // Entries without this step's stamp belong to pairs the broadphase no longer reports. If such a
  // pair returns, it is fresh and gets tested again.
  std::erase_if(tested_, [this](const auto& e) { return e.second.step != step_; });
  // Several child shapes can map to the same two colliders, which yields duplicates. Sorting puts
  // them side by side for unique and gives diff the order it relies on.
  std::sort(next_.begin(), next_.end(), [](const Pair& x, const Pair& y) { return x.key < y.key; });
  next_.erase(std::unique(next_.begin(), next_.end(),
                          [](const Pair& x, const Pair& y) { return x.key == y.key; }),
              next_.end());
  diff();
  current_.swap(next_);
}

// Walks two sorted lists in step. With keys 1, 2 before and 2, 3 now, 1 becomes an exit, 2 a stay
// and 3 an enter.
void TriggerTracker::diff() {
  size_t i = 0, j = 0;
  while (i < current_.size() || j < next_.size()) {
    if (j == next_.size() || (i < current_.size() && current_[i].key < next_[j].key)) {
      exits_.push_back({Kind::EXIT, current_[i].a, current_[i].b});
      ++i;
    } else if (i == current_.size() || next_[j].key < current_[i].key) {
      events_.push_back({Kind::ENTER, next_[j].a, next_[j].b});
      ++j;
    } else {
      events_.push_back({Kind::STAY, next_[j].a, next_[j].b});
      ++i;
      ++j;
    }
  }
  // Enters before stays, each group in pair order.
  std::stable_partition(events_.begin(), events_.end(),
                        [](const Event& e) { return e.kind == Kind::ENTER; });
}

void TriggerTracker::drop(const Collider& c) {
  const SlotId id = c.id();
  auto gone = [&](const Pair& p) { return p.a == id || p.b == id; };
  for (const Pair& p : current_)
    if (gone(p)) exits_.push_back({Kind::EXIT, p.a, p.b});
  // Removing the pairs keeps the next diff from queuing a second exit for them; the rest stay in
  // sorted order.
  current_.erase(std::remove_if(current_.begin(), current_.end(), gone), current_.end());
}

void TriggerTracker::deliver(World& world) {
  std::vector<Event> exits, events;
  // The queues are emptied before any handler runs: a handler that switches a collider off may add
  // exits through drop, and those wait for the next delivery instead of changing the list being
  // walked.
  exits.swap(exits_);
  events.swap(events_);
  for (const Event& e : exits) send(world, e);
  for (const Event& e : events) send(world, e);
}

void TriggerTracker::deliver_exits_of(World& world, const Collider& c) {
  const SlotId id = c.id();
  std::vector<Event> mine;
  for (const Event& e : exits_)
    if (e.a == id || e.b == id) mine.push_back(e);
  if (mine.empty()) return;
  // Taken out of the queue before the calls, so that deliver does not send them again.
  exits_.erase(std::remove_if(exits_.begin(), exits_.end(),
                              [&](const Event& e) { return e.a == id || e.b == id; }),
               exits_.end());
  for (const Event& e : mine) {
    Collider* other = resolve(world, e.a == id ? e.b : e.a);
    if (other) send_side(world, Kind::EXIT, *other, const_cast<Collider&>(c));
  }
}

void TriggerTracker::send(World& world, const Event& e) {
  Collider* a = resolve(world, e.a);
  Collider* b = resolve(world, e.b);
  if (!a || !b) return;
  // A collider switched off by an earlier handler of this delivery gets no more enters or
  // stays; its exit is queued for the next step.
  if (e.kind != Kind::EXIT && (!a->active_and_enabled() || !b->active_and_enabled())) return;
  send_side(world, e.kind, *a, *b);
  // The first side's handlers may have destroyed the second at once (a scene load).
  a = resolve(world, e.a);
  b = resolve(world, e.b);
  if (a && b) send_side(world, e.kind, *b, *a);
}

void TriggerTracker::send_side(World& world, Kind kind, Collider& self, Collider& other) {
  const Object& o = self.object();
  if (o.destroying()) return;
  // Handlers may add or destroy components: the receivers are taken by handle first and
  // each is looked up again before its call.
  const SlotId other_id = other.id();
  // The scratch list works as a stack, since a handler may lead to another delivery. With three
  // ids here, a nested call starts at 3 and cuts the list back to 3 when done. Indices are used
  // because growth may move the storage.
  const size_t first = scratch_.size();
  for (const auto& c : o.components()) scratch_.push_back(c->id());
  const size_t last = scratch_.size();
  for (size_t i = first; i < last; ++i) {
    Component* c = world.resolve_component(scratch_[i]);
    // The other collider is checked before each call as well, since an earlier handler may have
    // destroyed it and left the reference dangling.
    if (!c || !c->active_and_enabled() || !world.resolve_component(other_id)) continue;
    switch (kind) {
      case Kind::ENTER:
        c->on_trigger_enter(other);
        break;
      case Kind::STAY:
        c->on_trigger_stay(other);
        break;
      case Kind::EXIT:
        c->on_trigger_exit(other);
        break;
    }
  }
  scratch_.resize(first);
}

}  // namespace wh::detail
