#pragma once
// A plain virtual update, defined in its own file, for comparison with the
// world's update pass.
#include <memory>

namespace wh {

// The same small piece of work for the world's hook and the plain loop.
struct Work {
  float value = 0;
  void run(float dt) { value = value * 0.5f + dt; }
};

struct PlainUpdater {
  virtual ~PlainUpdater() = default;
  virtual void update(float dt) = 0;
};

std::unique_ptr<PlainUpdater> make_plain_updater();

}  // namespace wh
