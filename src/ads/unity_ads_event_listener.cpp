/*
 * Passes the Unity SDK's reports to the log and to AdsManager. A ready report can set the
 * manager's banner mark, a failed ad clears it, and every finished ad leads back to InitUnityAd.
 * The manager is looked up afresh at each use, so reports that come while there is none are
 * dropped.
 */
#include "ads/unity_ads_event_listener.hpp"

#include "ads/ads_manager.hpp"
#include "platform/core/log.hpp"

namespace wh {

WH_REGISTER_COMPONENT(UnityAdsEventListener)

namespace {

// Each use of the manager's property writes its line, as every handler's do.
bool logging() {
  AdsManager* m = AdsManager::instance();
  return m && m->debugLogEnable;
}

void log_line(const std::string& text) {
  if (logging()) Log::info("{}", text);
}

}  // namespace

void UnityAdsEventListener::on_unity_ads_ready(const std::string& placement_id) {
  if (placement_id == REWARDED_PLACEMENT) log_line("Unity rewarded video is ready");
  if (placement_id == BANNER_PLACEMENT) {
    log_line("Unity Banner Ad is ready");
    // Set apart from the logging, so the mark does not depend on the debug flag.
    if (AdsManager* m = AdsManager::instance()) m->UnityBannerLoaded = true;
  }
  if (placement_id == VIDEO_PLACEMENT) log_line("Unity video Ad is ready");
}

void UnityAdsEventListener::on_unity_ads_did_error(const std::string& message) {
  log_line("OnUnityAdsDidError : " + message);
}

void UnityAdsEventListener::on_unity_ads_did_start(const std::string& placement_id) {
  log_line("OnUnityAdsDidStart : " + placement_id);
}

void UnityAdsEventListener::on_unity_ads_did_finish(const std::string& placement_id,
                                                    UnityShowResult result) {
  const std::string name = unity_show_result_name(result);
  switch (result) {
    case UnityShowResult::Failed:
      // log_line writes at info level, so the warning tests the debug flag itself.
      if (logging()) Log::warning("The ad did not finish due to an error.");
      // The placement id is not consulted: a failed "video" clears the banner mark too, and the
      // next ready report for "Banner" sets it again.
      if (AdsManager* m = AdsManager::instance()) m->UnityBannerLoaded = false;
      break;
    case UnityShowResult::Skipped:
      log_line("Skipped unity ad : " + placement_id + " with result : " + name);
      break;
    case UnityShowResult::Finished:
      log_line("Finished unity ad : " + placement_id + " with result : " + name);
      break;
  }
  // Whatever the result, the SDK prepares its placements again.
  if (AdsManager* m = AdsManager::instance()) m->InitUnityAd();
}

}  // namespace wh
