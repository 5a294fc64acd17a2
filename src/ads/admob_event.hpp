#pragma once
// Receives the events of the Admob ads: each Admob request subscribes the
// handlers of `AdmobEvent::instance` to the ad object it has just made. They
// write log lines, keep the manager's Admob banner flag and hand a failed
// banner over to Unity. They reach the manager through `AdsManager::instance()`
// on every use, which writes its own line each time.
#include <string>

#include "platform/core/component.hpp"

namespace wh {

class AdmobEvent : public Component {
  WH_COMPONENT(AdmobEvent)
 public:
  // The listener made last (the one before it again once it goes).
  static AdmobEvent* instance;

  void awake() override;
  void on_destroy() override;

  // Subscribe to the manager's current banner, interstitial and rewarded ad.
  void RegisterAdmobBannerEvent();
  void RegisterAdmob_InterstitialEvent();
  void RegisterAdmob_RewardAdEvent();

  void HandleOnAdLoaded();
  void HandleOnAdFailedToLoad(const std::string& message);
  void HandleOnAdOpened();
  void HandleOnAdClosed();
  void HandleOnAdLeavingApplication();

  void HandleInterstitialLoaded();
  void HandleInterstitialFailedToLoad(const std::string& message);
  void HandleInterstitialOpened();
  void HandleInterstitialClosed();
  void HandleInterstitialLeftApplication();

  void HandleRewardedAdLoaded();
  void HandleRewardedAdFailedToLoad(const std::string& message);
  void HandleRewardedAdOpening();
  void HandleRewardedAdFailedToShow(const std::string& message);
  void HandleUserEarnedReward(const std::string& type, double amount);
  void HandleRewardedAdClosed();

 private:
  Ref<AdmobEvent> previous_;
};

}  // namespace wh
