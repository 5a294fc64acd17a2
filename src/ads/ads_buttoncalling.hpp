#pragma once
// The ad test panel's operations: one per network and format, bound to the
// panel's buttons and toggles, each forwarding to the manager. The toggles
// invert the manager's enable flags without looking at the control, and the
// new value holds for every later ad call of the game.
#include "platform/core/component.hpp"

namespace wh {

class AdsButtoncalling : public Component {
  WH_COMPONENT(AdsButtoncalling)
 public:
  static void register_operations(Operations<AdsButtoncalling>& ops);

  void shownativead();
  void HideBanner();
  void ShowBanner();
  void ShowAdmobBanner();
  void ShowFBBanner();
  // The Unity banner sequence runs on the panel's object and ends with it.
  void ShowUnityBanner();
  void ShowInterstitial();
  void ShowApplovin();
  void ShowChartBoost();
  void ShowUnityAd();
  void showfbinterstitial();
  void ShowRewardeAd();
  void ShowApplovinRewardeAd();
  void ShowUnityRewardeAd();
  void ShowFB_RewardedVideo();
  void OnAdmobToggle();
  void OnUnityToggle();
  void OnApplovinToggle();
  void OnChartboostToggle();
  void OnFacebookToggle();
  void NextScene();
  void PrevScene();

 private:
  void load_relative_scene(int step);
};

}  // namespace wh
