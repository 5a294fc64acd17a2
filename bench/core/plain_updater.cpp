/*
 * Hands out heap-allocated updaters whose concrete type callers see only as a PlainUpdater.
 */
#include "plain_updater.hpp"

namespace wh {
namespace {
struct Updater : PlainUpdater {
  Work work;
  void update(float dt) override { work.run(dt); }
};
}  // namespace

std::unique_ptr<PlainUpdater> make_plain_updater() {
  return std::make_unique<Updater>();
}

}  // namespace wh
