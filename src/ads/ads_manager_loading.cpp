// Loading interstitials, rewarded videos and the native ad, with the
// facebook callbacks that keep the loaded flags.
#include "ads/admob_event.hpp"
#include "ads/ads_manager.hpp"
#include "platform/core/log.hpp"
#include "platform/core/world.hpp"
#include "platform/services/applovin_kit.hpp"
#include "platform/services/chartboost_kit.hpp"

namespace wh {

// Loads full-screen and native ads from the Facebook, Admob, Applovin and Chartboost kits. Each
// load first checks its network's enable switch and does nothing when that is off. Admob and
// Facebook loads then put a new ad object in a static field, connect the event handlers and only
// then call load_ad. Facebook results come back through lambdas that set the manager's loaded and
// closed flags, while Admob interstitial and rewarded events are registered through AdmobEvent.
// The native ad takes its own path: a loader hands the finished ad to a handler, which stores it
// on the manager.
std::string AdsManager::unit(const std::string& own, const char* test_unit) const {
  return TestAdsEnable ? std::string(test_unit) : own;
}

// The npa value is read anew for each request, so a changed consent answer reaches only requests
// built afterwards; an ad already loading keeps the value it was sent with.
AdmobRequest AdsManager::request_with_npa() const {
  AdmobRequest request;
  request.add_extra("npa", npa_value());
  return request;
}

AdmobRequest AdsManager::AdRequestBuild() const {
  return AdmobRequest{};
}

// ---- interstitials --------------------------------------------------------------------

void AdsManager::Cache_ChartBoostAds() {
  if (!Enable_ChartboostAdNetwork) return;
  debug_line("Cache_ChartBoostAds At Adsmanager");
  chartboost().cache_interstitial(ChartboostKit::DEFAULT_LOCATION);
  chartboost().set_auto_cache_ads(true);
}

void AdsManager::RequestInterstitial_Admob() {
  if (!Enable_AdmobAdNetwork) return;
  debug_line("Request Interstitial At Adsmanager");
  admob_Interstitial =
      admob().create_interstitial(unit(admob_Interstitial_AndroidId, TEST_INTERSTITIAL_UNIT));
  const AdmobRequest request = request_with_npa();
  // Registration takes no ad argument, so the new interstitial must already be in the static
  // field, and it comes before load_ad so that an early result is not missed. Without an
  // AdmobEvent instance the load still goes ahead, just unregistered.
  if (AdmobEvent* events = AdmobEvent::instance) events->RegisterAdmob_InterstitialEvent();
  admob_Interstitial->load_ad(request);
}

void AdsManager::LoadInterstitial_FB() {
  if (!Enable_FaceBookAdNetwork) return;
  debug_line("Loading interstitial ad At Adsmanager");
  interstitialAd_FB = facebook().create_interstitial(FB_Interstitial_AndroidID);
  interstitialAd_FB->register_object(object());
  // Handlers are attached before load_ad, so no result of this load can arrive unheard.
  attach_fb_interstitial_callbacks(interstitialAd_FB);
  interstitialAd_FB->load_ad();
}

// A replaced interstitial may still finish loading; only the current one
// decides the loaded flag, or a show would go to one that is not loaded.
void AdsManager::attach_fb_interstitial_callbacks(const std::shared_ptr<FacebookInterstitial>& ad) {
  Ref<AdsManager> me(this);
  // The ad owns these handlers, so a shared pointer captured here would make the ad keep itself
  // alive. The manager is held as a Ref and tested in each handler because it may be gone when the
  // event arrives.
  std::weak_ptr<FacebookInterstitial> weak = ad;
  ad->on_did_load.subscribe([me, weak] {
    AdsManager* m = me.get();
    if (!m) return;
    m->debug_line("Interstitial ad loaded.");
    if (weak.lock() != interstitialAd_FB) return;
    m->isLoaded_Interstitial_FB = true;
    m->didClose = false;
  });
  ad->on_did_fail_with_error.subscribe([me](const std::string& error) {
    AdsManager* m = me.get();
    if (m && m->debugLogEnable) Log::info("Interstitial ad failed to load with error: {}", error);
  });
  ad->on_will_log_impression.subscribe([me] {
    if (AdsManager* m = me.get()) m->debug_line("Interstitial ad logged impression.");
  });
  ad->on_did_click.subscribe([me] {
    if (AdsManager* m = me.get()) m->debug_line("Interstitial ad clicked.");
  });
  ad->on_did_close.subscribe([me, weak] {
    AdsManager* m = me.get();
    if (!m) return;
    m->debug_line("Interstitial ad did close.");
    // Set before the ad is disposed, because on_activity_destroyed reads it to tell a normal close
    // from an activity that ended without one.
    m->didClose = true;
    // Disposes the ad that closed, not whatever the static field holds now. This precedes the
    // reload, which overwrites that field and could drop the last reference to the closed ad.
    if (auto closed = weak.lock()) closed->dispose();
    m->LoadInterstitial_FB();
  });
  ad->on_activity_destroyed.subscribe([me] {
    AdsManager* m = me.get();
    if (!m || m->didClose) return;
    m->debug_line("Interstitial activity destroyed without being closed first.");
    m->debug_line("Game should resume.");
  });
}

// ---- rewarded videos ----------------------------------------------------------------------

void AdsManager::Request_Admob_RewardAdVideo() {
  if (!Enable_AdmobAdNetwork) return;
  debug_line("Request_Admob_RewardAdVideo At Adsmanager");
  admob_RewardAd = admob().create_rewarded_ad(unit(admob_Rewarded_AndroidId, TEST_REWARDED_UNIT));
  const AdmobRequest request = request_with_npa();
  if (AdmobEvent* events = AdmobEvent::instance) events->RegisterAdmob_RewardAdEvent();
  admob_RewardAd->load_ad(request);
}

void AdsManager::InitApplovinRewardedVideo() {
  if (!Enable_ApplovinAdNetwork) return;
  debug_line("InitApplovin RewardedVideo At Adsmanager");
  ApplovinKit& kit = applovin();
  // The SDK is initialised and the listener object named before the load is requested, so the
  // load's events have a receiver. No ad object is kept here, unlike for Admob and Facebook.
  kit.initialize_sdk();
  kit.set_unity_ad_listener(APPLOVIN_LISTENER_OBJECT);
  kit.load_rewarded_interstitial();
}

void AdsManager::LoadRewardedVideo_FB() {
  if (!Enable_FaceBookAdNetwork) return;
  debug_line("Loading rewardedVideo ad At Adsmanager");
  rewardedVideoAd_FB = facebook().create_rewarded_video(FB_RewardedVideo_AndroidID);
  rewardedVideoAd_FB->register_object(object());
  attach_fb_rewarded_callbacks(rewardedVideoAd_FB);
  rewardedVideoAd_FB->load_ad();
}

void AdsManager::attach_fb_rewarded_callbacks(const std::shared_ptr<FacebookRewardedVideo>& ad) {
  Ref<AdsManager> me(this);
  std::weak_ptr<FacebookRewardedVideo> weak = ad;
  ad->on_did_load.subscribe([me, weak] {
    AdsManager* m = me.get();
    if (!m) return;
    m->debug_line("RewardedVideo ad loaded.");
    const bool valid = rewardedVideoAd_FB && rewardedVideoAd_FB->is_valid();
    if (m->debugLogEnable)
      Log::info("Ad loaded and is {}. Click show to present!", valid ? "valid" : "invalid");
    // If video A is replaced by B while still loading, A's late event locks to A or to null,
    // neither equal to B, so the flag stays as it was until B itself loads.
    if (weak.lock() != rewardedVideoAd_FB) return;
    m->isLoaded_RewardAd_FB = true;
    m->didClose_Reward = false;
  });
  ad->on_did_fail_with_error.subscribe([me](const std::string& error) {
    AdsManager* m = me.get();
    if (!m || !m->debugLogEnable) return;
    Log::info("RewardedVideo ad failed to load with error: {}", error);
    Log::info("RewardedVideo ad failed to load. Check console for details.");
  });
  ad->on_will_log_impression.subscribe([me] {
    if (AdsManager* m = me.get()) m->debug_line("RewardedVideo ad logged impression.");
  });
  ad->on_did_click.subscribe([me] {
    if (AdsManager* m = me.get()) m->debug_line("RewardedVideo ad clicked.");
  });
  // Both validation handlers only write to the debug log; neither changes a flag nor grants a
  // reward.
  ad->on_reward_validated.subscribe([me] {
    if (AdsManager* m = me.get()) m->debug_line("Rewarded video ad validated by server");
  });
  ad->on_reward_not_validated.subscribe([me] {
    if (AdsManager* m = me.get())
      m->debug_line("Rewarded video ad not validated, or no response from server");
  });
  ad->on_did_close.subscribe([me, weak] {
    AdsManager* m = me.get();
    if (!m) return;
    m->debug_line("Rewarded video ad did close.");
    m->didClose_Reward = true;
    // The closed video goes; nothing is loaded until the next check asks.
    if (auto closed = weak.lock()) closed->dispose();
  });
  ad->on_activity_destroyed.subscribe([me] {
    AdsManager* m = me.get();
    if (!m || m->didClose_Reward) return;
    m->debug_line("Rewarded video activity destroyed without being closed first.");
    m->debug_line("Game should resume. User should not get a reward.");
  });
}

// ---- native ad --------------------------------------------------------------------------

void AdsManager::RequestNativeAd() {
  if (!Enable_AdmobAdNetwork) return;
  debug_line("Request Native Admob At Adsmanager");
  // The loader is kept in a field rather than a local, so it outlives this call while the load is
  // pending.
  adLoader = admob().create_ad_loader(unit(admob_Native_AndroidId, TEST_NATIVE_UNIT), true);
  Ref<AdsManager> me(this);
  adLoader->on_unified_native_ad_loaded.subscribe([me](std::shared_ptr<AdmobNativeAd> ad) {
    if (AdsManager* m = me.get()) m->HandleOnUnifiedNativeAdLoaded(std::move(ad));
  });
  adLoader->load_ad(AdRequestBuild());
}

// Storing a new ad releases the manager's reference to the previous one. The flag is set after the
// ad is in place, and nothing is displayed from here.
void AdsManager::HandleOnUnifiedNativeAdLoaded(std::shared_ptr<AdmobNativeAd> ad) {
  adNative = std::move(ad);
  nativeLoaded = true;
}

}  // namespace wh
