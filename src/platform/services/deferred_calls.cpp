/*
 * Holds callbacks until both their delay has run out and a later frame has begun, then hands them
 * to the world's queue, with the insertion counter settling equal due times.
 */
#include "platform/services/deferred_calls.hpp"

#include <algorithm>

#include "platform/core/world.hpp"

namespace wh {
namespace {
constexpr double TIME_EPSILON = 1e-5;  // frame times add up with small float errors
}

void DeferredCalls::add(std::function<void()> fn, float seconds) {
  const Clock& c = world_.clock();
  pending_.push_back(
      {c.unscaled_time() + std::max(0.0f, seconds), c.frame_count(), order_++, std::move(fn)});
}

void DeferredCalls::post_due() {
  if (pending_.empty()) return;
  const Clock& c = world_.clock();
  const double now = c.unscaled_time() + TIME_EPSILON;
  due_.clear();
  std::erase_if(pending_, [&](Pending& p) {
    // A zero-delay call made in frame 7 is already due by time in frame 7; the frame test holds it
    // until frame 8.
    if (p.due > now || p.frame >= c.frame_count()) return false;
    due_.push_back(std::move(p));
    return true;
  });
  std::sort(due_.begin(), due_.end(), [](const Pending& a, const Pending& b) {
    return a.due != b.due ? a.due < b.due : a.order < b.order;
  });
  for (Pending& p : due_) world_.post(std::move(p.fn));
  due_.clear();
}

}  // namespace wh
