#pragma once
// The common part of the five simulated ad-network kits: the behaviour from
// the profile, the call record, fill draws and delayed delivery. Each kit is a
// platform service reached as `world.system<AdmobKit>()` and so on.
#include <functional>
#include <memory>
#include <string>

#include "platform/core/system.hpp"
#include "platform/services/ad_call_record.hpp"
#include "platform/services/ad_profile.hpp"
#include "platform/services/ad_stage.hpp"

namespace wh {

class World;

class AdKit : public System {
 public:
  AdKit(World& world, AdNetwork network);
  ~AdKit() override;

  AdNetwork network() const { return network_; }
  const AdCallRecord& record() const { return record_; }
  void clear_record() { record_.clear(); }
  const AdBehaviour& behaviour() const { return stage_.profile().of(network_); }
  AdStage& stage() { return stage_; }
  World& world() { return world_; }

  // For the kit and its ad objects: every call received is noted.
  void note(std::string call, std::string args = {});
  // One draw from the world's random source: does this load fill?
  bool draw_fill();
  // Runs `fn` at a later frame, after `seconds` of unscaled time.
  void later(std::function<void()> fn, float seconds = 0);
  // A load: filled or not is drawn now; `done` runs after the network's latency.
  void after_load(std::function<void(bool filled)> done);
  // Ad objects hold this to find out whether their kit still exists.
  std::weak_ptr<AdKit*> link() const { return self_; }

 private:
  World& world_;
  AdStage& stage_;
  AdNetwork network_;
  AdCallRecord record_;
  std::shared_ptr<AdKit*> self_;
};

// Base of the ad objects a kit hands out (banners, interstitials, ...). The
// game owns them; once their kit is gone (its world ended) their calls are
// ignored. Destroying or dropping one never changes what is on screen: as
// with the real SDKs, only destroy/dispose takes a banner away.
class AdObject {
 public:
  explicit AdObject(AdKit& kit) : kit_(kit.link()) {}
  virtual ~AdObject() = default;
  AdObject(const AdObject&) = delete;
  AdObject& operator=(const AdObject&) = delete;

 protected:
  template <class K>
  K* kit() const {
    auto p = kit_.lock();
    return p ? static_cast<K*>(*p) : nullptr;
  }

 private:
  std::weak_ptr<AdKit*> kit_;
};

// "true" / "false" for the call record.
inline const char* bool_text(bool b) {
  return b ? "true" : "false";
}

}  // namespace wh
