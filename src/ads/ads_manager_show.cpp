// Showing full-screen ads: the interstitial chains (each network's show hands
// over to the next one when it has nothing ready), the rewarded checks and
// shows, and the teardown of every ad.
#include "ads/ads_manager.hpp"
#include "platform/core/world.hpp"
#include "platform/services/applovin_kit.hpp"
#include "platform/services/chartboost_kit.hpp"

namespace wh {

// Starts the interstitial chain at the chosen network. Each show method tests its own network's
// switch first and returns when it is off, so a chain ends at a disabled network: with applovin
// off, an Admob try with nothing loaded stops in ShowAppLovin and does not reach facebook.
void AdsManager::Show_Priority_InterStitialAd(AdNetworkPriorities priorityNetwork) {
  switch (priorityNetwork) {
    case AdNetworkPriorities::Admob:
      return ShowInterstitial_Admob();
    case AdNetworkPriorities::Unity:
      return ShowUnityAd();
    case AdNetworkPriorities::chartboost:
      return ShowChartBoost();
    case AdNetworkPriorities::facebook:
      return ShowInterstitial_FB();
    case AdNetworkPriorities::applovin:
      return ShowAppLovin();
  }
}

// Admob -> applovin -> facebook; a fresh Admob interstitial is asked for after every try.
void AdsManager::ShowInterstitial_Admob() {
  if (!Enable_AdmobAdNetwork) return;
  debug_line("ShowInterstitial_Admob At Adsmanager");
  // The pointer is tested before is_loaded(), so an interstitial that was never created takes the
  // same path as one that is still loading: on to applovin.
  if (admob_Interstitial && admob_Interstitial->is_loaded())
    admob_Interstitial->show();
  else
    ShowAppLovin();
  RequestInterstitial_Admob();
}

// applovin -> facebook.
void AdsManager::ShowAppLovin() {
  if (!Enable_ApplovinAdNetwork) return;
  debug_line("ShowAppLovin Interstitial At Adsmanager");
  ApplovinKit& kit = applovin();
  // A successful show returns without preloading the next one; ApplovinCustomEvents does that when
  // the SDK reports the interstitial closed. Only a miss goes on to facebook and preloads here,
  // for a later try.
  if (kit.has_preloaded_interstitial()) {
    kit.show_interstitial();
    return;
  }
  ShowInterstitial_FB();
  kit.preload_interstitial();
}

// chartboost -> Unity -> facebook.
void AdsManager::ShowChartBoost() {
  if (!Enable_ChartboostAdNetwork) return;
  debug_line("ShowChartBoost At Adsmanager");
  ChartboostKit& kit = chartboost();
  if (kit.has_interstitial(ChartboostKit::DEFAULT_LOCATION)) {
    kit.show_interstitial(ChartboostKit::DEFAULT_LOCATION);
    return;
  }
  // Caching serves a later call. This one moves straight on to Unity without waiting for the
  // result.
  kit.cache_interstitial(ChartboostKit::DEFAULT_LOCATION);
  ShowUnityAd();
}

// Unity -> facebook.
void AdsManager::ShowUnityAd() {
  if (!Enable_UnityAdNetwork) return;
  debug_line("Show Unity Ad At Adsmanager");
  if (unity().is_ready(Unity_Android_Video_PlacementId))
    unity().show(Unity_Android_Video_PlacementId);
  else
    ShowInterstitial_FB();
}

// The end of every chain: shows the loaded one, or starts loading for next time.
void AdsManager::ShowInterstitial_FB() {
  if (!Enable_FaceBookAdNetwork) return;
  debug_line("ShowInterstitial_FB At Adsmanager");
  // The flag decides, not the ad object. With it false, a call only starts a load and shows
  // nothing; a call made once it is true shows the ad and clears it, so the call after that loads
  // again.
  if (isLoaded_Interstitial_FB) {
    if (interstitialAd_FB) interstitialAd_FB->show();
    isLoaded_Interstitial_FB = false;
  } else {
    LoadInterstitial_FB();
  }
}

// ---- rewarded checks ------------------------------------------------------------------

bool AdsManager::Check_ApplovinRewardedVideo() {
  if (!Enable_ApplovinAdNetwork) return false;
  debug_line("Check_ApplovinRewardedVideo At Adsmanager");
  return applovin().is_incent_interstitial_ready();
}

bool AdsManager::Check_Admob_RewardAd() {
  if (!Enable_AdmobAdNetwork) return false;
  debug_line("Check_ShowAdmob_RewardAd At Adsmanager");
  return admob_RewardAd && admob_RewardAd->is_loaded();
}

bool AdsManager::Check_Unity_RewardAd() {
  if (!Enable_UnityAdNetwork) return false;
  debug_line("Check_Unity_RewardAd At Adsmanager");
  return unity().is_ready(Unity_Android_RewardVideo_PlacementId);
}

bool AdsManager::Check_FB_RewardedVideo() {
  if (!Enable_FaceBookAdNetwork) return false;
  debug_line("Check_FB_RewardedVideo At Adsmanager");
  return isLoaded_RewardAd_FB;
}

// Stops at the first network with a video ready. When none has one, it starts loading on all four
// and still returns false, so a caller has to ask again later to see the outcome.
bool AdsManager::CheckRewardedVideoIsAvailable() {
  debug_line("CheckRewardedVideoIsAvailable At Adsmanager");
  if (Check_ApplovinRewardedVideo() || Check_Admob_RewardAd() || Check_Unity_RewardAd() ||
      Check_FB_RewardedVideo())
    return true;
  InitApplovinRewardedVideo();
  Request_Admob_RewardAdVideo();
  InitUnityAd();
  LoadRewardedVideo_FB();
  return false;
}

// The order here is facebook, applovin, Admob, Unity, which differs from the availability check:
// with both facebook and applovin ready, facebook plays. With nothing ready, no video is shown and
// no load is started; CheckRewardedVideoIsAvailable does the loading.
void AdsManager::ShowRewardedVideo() {
  debug_line("ShowRewardedVideo At Adsmanager");
  if (Check_FB_RewardedVideo())
    Show_FB_RewardedVideo();
  else if (Check_ApplovinRewardedVideo())
    ShowApplovinRewardedVideo();
  else if (Check_Admob_RewardAd())
    ShowAdmob_RewardAd();
  else if (Check_Unity_RewardAd())
    ShowUnity_RewardAd();
}

// ---- rewarded shows -------------------------------------------------------------------

void AdsManager::Show_FB_RewardedVideo() {
  if (!Enable_FaceBookAdNetwork) return;
  debug_line("Show_FB_RewardedVideo At Adsmanager");
  // ShowRewardedVideo has already checked this flag; the test matters when this method is called
  // directly. It starts no load.
  if (!isLoaded_RewardAd_FB) {
    debug_line("Ad not loaded. Click load to request an ad.");
    return;
  }
  if (rewardedVideoAd_FB) rewardedVideoAd_FB->show();
  // One load is good for one show: with the flag cleared, Check_FB_RewardedVideo returns false
  // until the flag is set again.
  isLoaded_RewardAd_FB = false;
}

void AdsManager::ShowApplovinRewardedVideo() {
  if (!Enable_ApplovinAdNetwork) return;
  debug_line("ShowAppLovin Rewarded Video At Adsmanager");
  // Readiness is not tested here; ShowRewardedVideo does so before it calls this.
  applovin().show_rewarded_interstitial();
}

void AdsManager::ShowAdmob_RewardAd() {
  if (!Enable_AdmobAdNetwork) return;
  debug_line("ShowAdmob_RewardAd At Adsmanager");
  // Called directly with nothing loaded, this requests a video for a later try instead of showing
  // one.
  if (admob_RewardAd && admob_RewardAd->is_loaded())
    admob_RewardAd->show();
  else
    Request_Admob_RewardAdVideo();
}

void AdsManager::ShowUnity_RewardAd() {
  if (!Enable_UnityAdNetwork) return;
  debug_line("ShowUnity_RewardAd At Adsmanager");
  unity().show(Unity_Android_RewardVideo_PlacementId);
}

// ---- teardown ---------------------------------------------------------------------------

// The shared fields keep pointing at the destroyed ads and no flag changes.
Sequence AdsManager::DestroyAllAds() {
  // The manager may be destroyed during the wait. The Ref then gives null, and the sequence ends
  // before it touches an ad or calls a method on the manager.
  Ref<AdsManager> me(this);
  co_await wait(0.15f);
  AdsManager* m = me.get();
  if (!m) co_return;
  if (admob_BannerView) {
    m->debug_line("destroy admob banner");
    admob_BannerView->hide();
    admob_BannerView->destroy();
  }
  if (admob_Interstitial) {
    m->debug_line("destroy admob interstitial");
    admob_Interstitial->destroy();
  }
  if (adView_FBbanner) {
    m->debug_line("destroy FB Banner");
    adView_FBbanner->dispose();
  }
  if (m->unity().banner_is_loaded()) m->unity().banner_hide(true);
}

// Returns before the ads are gone, since the sequence waits 0.15 s before it destroys the first
// one.
void AdsManager::start_destroy_all_ads() {
  start_sequence(DestroyAllAds());
}

}  // namespace wh
