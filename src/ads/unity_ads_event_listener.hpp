#pragma once
// The Unity SDK's listener: logs what the SDK reports, marks the "Banner"
// placement ready on the manager, clears that mark when an ad ends in
// failure, and has the SDK prepare its placements again after every ad. It
// compares the placement ids with fixed names, not the manager's settings.
#include <string>

#include "platform/core/component.hpp"
#include "platform/services/unity_kit.hpp"

namespace wh {

class UnityAdsEventListener : public Component, public UnityAdsListener {
  WH_COMPONENT(UnityAdsEventListener)
 public:
  static constexpr const char* REWARDED_PLACEMENT = "rewardedVideo";
  static constexpr const char* BANNER_PLACEMENT = "Banner";
  static constexpr const char* VIDEO_PLACEMENT = "video";

  void on_unity_ads_ready(const std::string& placement_id) override;
  void on_unity_ads_did_error(const std::string& message) override;
  void on_unity_ads_did_start(const std::string& placement_id) override;
  void on_unity_ads_did_finish(const std::string& placement_id, UnityShowResult result) override;
};

}  // namespace wh
