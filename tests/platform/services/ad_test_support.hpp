#pragma once
// Helpers for the ad kit tests: profile set-up and a recording Unity listener.
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/core/world.hpp"
#include "platform/services/ad_stage.hpp"
#include "platform/services/unity_kit.hpp"

namespace wh::test {

// Sets the behaviour of every network.
inline void set_every_network(World& w, const std::function<void(AdBehaviour&)>& edit) {
  for (AdBehaviour& b : w.system<AdStage>().profile().networks) edit(b);
}

// Shared list of event words that closures push into.
using Events = std::shared_ptr<std::vector<std::string>>;
inline Events make_events() {
  return std::make_shared<std::vector<std::string>>();
}

class RecordingUnityListener : public UnityAdsListener {
 public:
  explicit RecordingUnityListener(Events events) : events_(std::move(events)) {}
  void on_unity_ads_ready(const std::string& id) override { events_->push_back("ready " + id); }
  void on_unity_ads_did_error(const std::string& m) override { events_->push_back("error " + m); }
  void on_unity_ads_did_start(const std::string& id) override { events_->push_back("start " + id); }
  void on_unity_ads_did_finish(const std::string& id, UnityShowResult r) override {
    events_->push_back("finish " + id + " " + unity_show_result_name(r));
  }

 private:
  Events events_;
};

}  // namespace wh::test
