#include "ads/ads_manager.hpp"

#include "platform/core/log.hpp"
#include "platform/core/world.hpp"
#include "platform/services/analytics.hpp"
#include "platform/services/review_service.hpp"
#include "platform/services/url_opener.hpp"

namespace wh {

WH_REGISTER_COMPONENT(AdsManager)

AdsManager* AdsManager::Instance = nullptr;

AdsManager* AdsManager::instance() {
  if (!Instance) {
    Object* made = wh::world().instantiate(TEMPLATE);
    Log::info("instance created********");
    if (made) wh::world().dont_destroy_on_load(made);
  } else {
    Log::info("instance not created********");
  }
  return Instance;
}

void AdsManager::describe(Fields& f) {
  f("sceneLoadDelayTime", sceneLoadDelayTime)("rateUsLink_Android", rateUsLink_Android)(
      "moreAppsLink_Android", moreAppsLink_Android)(
      "PrivacyPloicyURL_Android", PrivacyPloicyURL_Android)("TestAdsEnable", TestAdsEnable)(
      "debugLogEnable", debugLogEnable);
}

void AdsManager::register_operations(Operations<AdsManager>& ops) {
  ops.add("HideBanner", &AdsManager::HideBanner)
      .add("ShowChartBoost", &AdsManager::ShowChartBoost)
      .add("InAppReview", &AdsManager::InAppReview)
      .add("RateUs", &AdsManager::RateUs)
      .add("MoreApps", &AdsManager::MoreApps)
      .add("PrivacyPolicy", &AdsManager::PrivacyPolicy)
      .add("UnityAnalytics_levelStart", &AdsManager::UnityAnalytics_levelStart)
      .add("UnityAnalytics_levelComplete", &AdsManager::UnityAnalytics_levelComplete);
}

void AdsManager::awake() {
  debug_line("Adsmanager Awaked");
  if (!Instance) {
    Instance = this;
    world().dont_destroy_on_load(&object());
  } else if (Instance != this) {
    // A second manager (the first scene opened again): the first one stays.
    world().destroy(&object());
  }
}

void AdsManager::on_enable() {
  debug_line("Adsmanager Enabled");
}

void AdsManager::on_destroy() {
  if (Instance == this) Instance = nullptr;
}

void AdsManager::debug_line(std::string_view text) const {
  if (debugLogEnable) Log::info("{}", text);
}

// ---- ad placements ---------------------------------------------------------

void AdsManager::HideBanner() {
  debug_line("HideBanner: no ad network connected");
}

void AdsManager::ShowChartBoost() {
  debug_line("ShowChartBoost: no ad network connected");
}

void AdsManager::Show_Priority_InterStitialAd(AdNetworkPriorities network) {
  if (debugLogEnable)
    Log::info("Show_Priority_InterStitialAd {}: no ad network connected", network_name(network));
}

// ---- analytics, review, links -----------------------------------------------

void AdsManager::UnityAnalytics_levelStart(int levelnum) {
  world().system<Analytics>().level_start("level_start", {{"level_index", levelnum}});
}

void AdsManager::UnityAnalytics_levelComplete(int levelnum) {
  world().system<Analytics>().level_complete("level_complete", {{"level_index", levelnum}});
}

void AdsManager::InAppReview() {
  // Each call is its own request; its completion only launches the flow it got.
  ReviewService* review = &world().system<ReviewService>();
  review->request_review_flow([review](const ReviewRequestResult& result) {
    if (!result.ok()) return;
    review->launch_review_flow(result.flow, nullptr);
  });
}

void AdsManager::RateUs() {
  world().system<UrlOpener>().open_url(rateUsLink_Android);
}

void AdsManager::MoreApps() {
  world().system<UrlOpener>().open_url(moreAppsLink_Android);
}

void AdsManager::PrivacyPolicy() {
  world().system<UrlOpener>().open_url(PrivacyPloicyURL_Android);
}

}  // namespace wh
