#pragma once
// Calls that must run at a later frame than the one they were made in, and
// after a delay of unscaled time: the way outside services (ad networks, the
// store's review prompt) answer. Their owner hands them to the world's
// main-thread queue from its begin_frame, so a call made anywhere in frame N,
// even in an update hook, is answered in frame N+1 or later, never inside the
// call and never later in frame N.
#include <cstdint>
#include <functional>
#include <vector>

namespace wh {

class World;

class DeferredCalls {
 public:
  explicit DeferredCalls(World& world) : world_(world) {}
  void add(std::function<void()> fn, float seconds = 0);
  // From the owner's begin_frame: posts the calls that are due, in due order.
  void post_due();
  size_t size() const { return pending_.size(); }

 private:
  struct Pending {
    double due;
    uint64_t frame;  // the frame the call was made in
    uint64_t order;
    std::function<void()> fn;
  };
  World& world_;
  std::vector<Pending> pending_;
  std::vector<Pending> due_;
  uint64_t order_ = 0;
};

}  // namespace wh
