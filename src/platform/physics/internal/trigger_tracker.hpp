#pragma once
// Trigger contacts: worked out from Bullet's contact manifolds after each step, compared
// with the step before, and delivered as enter, stay and exit to the components of both
// colliders' objects. Nothing is delivered while Bullet is stepping.
#include <cstddef>
#include <cstdint>
#include <unordered_map>
#include <utility>
#include <vector>

#include "platform/core/handle.hpp"

class btOverlappingPairCache;

namespace wh {

class Collider;
class Component;
class World;

namespace detail {

class TriggerTracker {
 public:
  // After the step: which trigger pairs of the broadphase overlap at the poses the step
  // left, and the changes since the last step queued as events. A pair is tested again
  // only when one of its objects has moved.
  void detect(btOverlappingPairCache& pairs);
  // The collider left the world (switched off, deactivated): its overlaps end now and
  // their exits go out with the next delivery.
  void drop(const Collider& c);
  // Delivers the queued events: exits first, then enters, then stays.
  void deliver(World& world);
  // The collider is going for good: its queued exits are delivered now, to the other side.
  void deliver_exits_of(World& world, const Collider& c);
  size_t overlap_count() const { return current_.size(); }

 private:
  enum class Kind { ENTER, STAY, EXIT };
  struct Pair {
    uint64_t key;
    SlotId a, b;
  };
  struct Event {
    Kind kind;
    SlotId a, b;
  };
  struct Tested {
    uint32_t step = 0;
    std::vector<std::pair<int, int>> parts;  // overlapping child indices
  };
  void add_overlap(const Collider* a, const Collider* b);
  void diff();
  void send(World& world, const Event& e);
  void send_side(World& world, Kind kind, Collider& self, Collider& other);

  std::unordered_map<uint64_t, Tested> tested_;  // by the pair's broadphase ids
  uint32_t step_ = 0;
  std::vector<Pair> current_, next_;
  std::vector<Event> exits_, events_;
  std::vector<SlotId> scratch_;
};

}  // namespace detail
}  // namespace wh
