/*
 * Gives the ad kits their shared services: calls are noted with the world's unscaled time, and
 * callbacks go through the stage's delivery instead of running at once.
 */
#include "platform/services/ad_kit.hpp"

#include "platform/core/world.hpp"

namespace wh {

AdKit::AdKit(World& world, AdNetwork network)
    : world_(world),
      stage_(world.system<AdStage>()),
      network_(network),
      self_(std::make_shared<AdKit*>(this)) {}

AdKit::~AdKit() = default;

void AdKit::note(std::string call, std::string args) {
  record_.add(world_.clock().unscaled_time(), std::move(call), std::move(args));
}

// A rate of 1 or 0 is settled without using up a random number. At 0.3, a draw of 0.25 fills and
// 0.3 does not.
bool AdKit::draw_fill() {
  const float rate = behaviour().fill_rate;
  if (rate >= 1) return true;
  if (rate <= 0) return false;
  return world_.random().value() < rate;
}

void AdKit::later(std::function<void()> fn, float seconds) {
  stage_.deliver(std::move(fn), seconds);
}

void AdKit::after_load(std::function<void(bool filled)> done) {
  // The outcome is fixed when the load is requested, so a profile change during the wait does not
  // alter it.
  const bool filled = draw_fill();
  later([done = std::move(done), filled] { done(filled); }, behaviour().load_latency);
}

}  // namespace wh
