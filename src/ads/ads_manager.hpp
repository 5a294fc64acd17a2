#pragma once
// The game's one advertising manager: the place where every other component
// asks for an advertisement, an analytics level event, the review prompt or
// an outward link. It lives on a persistent object made from the "Adsmanager"
// template and is reached through `AdsManager::instance()`.
#include <string>
#include <string_view>

#include "ads/ad_network_priorities.hpp"
#include "platform/core/component.hpp"

namespace wh {

class AdsManager : public Component {
  WH_COMPONENT(AdsManager)
 public:
  static constexpr const char* TEMPLATE = "Adsmanager";

  // Settings.
  float sceneLoadDelayTime = 3;
  std::string rateUsLink_Android;
  std::string moreAppsLink_Android;
  std::string PrivacyPloicyURL_Android = "https://wildhaul.example.org/privacy-policy";
  bool TestAdsEnable = false;
  bool debugLogEnable = false;

  // The single manager.
  static AdsManager* Instance;

  // The manager, made from the "Adsmanager" template when there is none yet.
  // Writes "instance created********" or "instance not created********" on
  // every call, whatever `debugLogEnable` says. Null only when the template
  // cannot be made (the loader has logged why).
  static AdsManager* instance();

  void describe(Fields& f) override;
  static void register_operations(Operations<AdsManager>& ops);
  void awake() override;
  void on_enable() override;
  void on_destroy() override;

  // Ad placements. They only write a debug line until the ad networks are
  // connected to the manager.
  void HideBanner();
  void ShowChartBoost();
  void Show_Priority_InterStitialAd(AdNetworkPriorities network);

  // Analytics, review and links.
  void UnityAnalytics_levelStart(int levelnum);
  void UnityAnalytics_levelComplete(int levelnum);
  void InAppReview();
  void RateUs();
  void MoreApps();
  void PrivacyPolicy();

 private:
  void debug_line(std::string_view text) const;
};

}  // namespace wh
