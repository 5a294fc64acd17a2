#pragma once
// The game's one advertising manager: the place where every other component
// asks for an advertisement, an analytics level event, the review prompt or
// an outward link. It lives on a persistent object of the first scene (or one
// made from the "Adsmanager" template) and is reached through
// `AdsManager::instance()`. It drives the five ad-network kits, asks for the
// player's consent once, and keeps a banner, interstitials, rewarded videos
// and a native ad loading.
#include <memory>
#include <string>
#include <string_view>

#include "ads/ad_network_priorities.hpp"
#include "platform/core/component.hpp"
#include "platform/core/sequence.hpp"
#include "platform/services/admob_kit.hpp"
#include "platform/services/facebook_kit.hpp"
#include "platform/services/unity_kit.hpp"

namespace wh {

class ApplovinKit;
class ChartboostKit;
class AdImageView;
class Text;
class UnityAdsEventListener;

class AdsManager : public Component {
  WH_COMPONENT(AdsManager)
 public:
  static constexpr const char* TEMPLATE = "Adsmanager";
  // The stored consent answer: -1 not answered yet, 0 declined, 1 agreed.
  static constexpr const char* GDPR_KEY = "GDPRPolicy";
  static constexpr const char* UNITY_LISTENER_OBJECT = "UnityAdsEventListener";
  static constexpr const char* APPLOVIN_LISTENER_OBJECT = "ApplovinCustomEvents";
  // The network's published test units, used instead of ours in test mode.
  static constexpr const char* TEST_BANNER_UNIT = "ca-app-pub-3940256099942544/6300978111";
  static constexpr const char* TEST_INTERSTITIAL_UNIT = "ca-app-pub-3940256099942544/1033173712";
  static constexpr const char* TEST_REWARDED_UNIT = "ca-app-pub-3940256099942544/5224354917";
  static constexpr const char* TEST_NATIVE_UNIT = "ca-app-pub-3940256099942544/2247696110";

  // ---- settings -------------------------------------------------------------
  float sceneLoadDelayTime = 3;  // seconds from the consent answer to leaving the first scene
  FacebookAdPosition FB_BannerAdViewPosition = FacebookAdPosition::Top;
  AdmobAdPosition Admob_BannerPosition = AdmobAdPosition::Top;
  UnityBannerPosition unity_BannerPosition = UnityBannerPosition::TopCenter;
  bool Enable_FaceBookAdNetwork = true;
  bool Enable_AdmobAdNetwork = true;
  bool Enable_AdmobAdNetwork_NativeAd = true;
  bool Enable_UnityAdNetwork = true;
  bool Enable_ApplovinAdNetwork = true;
  bool Enable_ChartboostAdNetwork = true;
  // Banner preference, in this order: facebook, Admob, Unity.
  bool EnableFaceBook_Banner = true;
  bool EnableAdmob_Banner = true;
  bool EnableUnity_Banner = true;

  // ---- banner state -----------------------------------------------------------
  bool FaceBookBannerLoaded = false;
  bool AdmobBannerLoaded = false;
  bool UnityBannerLoaded = false;

  // ---- network ids (settings) ------------------------------------------------
  std::string admob_Android_appId;
  std::string AdmobBanner_Android_Id;
  std::string admob_Interstitial_AndroidId;
  std::string admob_Rewarded_AndroidId;
  std::string admob_Native_AndroidId;
  std::string chartboost_Android_Appid;
  // A credential: kept out of state dumps and never logged.
  std::string chartboost_Android_App_Signature;
  std::string UnityAd_AndroidId;
  std::string Unity_Android_Banner_PlacementId = "Banner";
  std::string Unity_Android_Video_PlacementId = "video";
  std::string Unity_Android_RewardVideo_PlacementId = "rewardedVideo";
  std::string FB_Banner_AndroidID;
  std::string FB_Interstitial_AndroidID;
  std::string FB_RewardedVideo_AndroidID;
  // The applovin SDK key. No operation reads it; it has no built-in value and
  // is kept out of state dumps and the log.
  std::string applovinAndroidKey;
  std::string rateUsLink_Android;
  std::string moreAppsLink_Android;
  std::string PrivacyPloicyURL_Android = "https://wildhaul.example.org/privacy-policy";

  ObjRef GDPRDialoge;                // the consent dialog
  bool RewardedVideoActive = false;  // preload rewarded videos of every network at start-up
  bool TestAdsEnable = false;
  bool debugLogEnable = false;

  // ---- the ad objects (one per process) -----------------------------------------
  static std::shared_ptr<AdmobBannerView> admob_BannerView;
  static std::shared_ptr<AdmobInterstitial> admob_Interstitial;
  static std::shared_ptr<AdmobRewardedAd> admob_RewardAd;
  static std::shared_ptr<FacebookInterstitial> interstitialAd_FB;
  static std::shared_ptr<FacebookAdView> adView_FBbanner;
  static std::shared_ptr<FacebookRewardedVideo> rewardedVideoAd_FB;

  // ---- native ad ---------------------------------------------------------------
  std::shared_ptr<AdmobNativeAd> adNative;
  bool nativeLoaded = false;
  std::shared_ptr<AdmobAdLoader> adLoader;
  ObjRef adNativePanel;
  Ref<AdImageView> adIcon;
  Ref<AdImageView> adChoices;
  Ref<Text> adHeadline;
  Ref<Text> adCallToAction;
  Ref<Text> adAdvertiser;

  Ref<UnityAdsEventListener> unityAdEventListener;

  // ---- facebook full-screen state ---------------------------------------------------
  bool isLoaded_Interstitial_FB = false;
  bool didClose = false;
  bool isLoaded_RewardAd_FB = false;
  bool didClose_Reward = false;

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
  void start() override;
  void update() override;
  void on_destroy() override;

  // ---- start-up and consent ---------------------------------------------------------
  void InitAllAds();
  void SetGDPRActivation(bool isAgree);
  void SceneLoad();
  void InitializeGoogleMobileAds();
  void CreateChartboost();
  void InitApplovin();
  void InitUnityAd();
  // "0" once the player agreed to personalised ads, else "1".
  std::string npa_value() const;

  // ---- banners ------------------------------------------------------------------------
  void InitializeBanner();
  void ShowBanner(float delay);
  Sequence ShowBanner_Delay(float delay);
  void HideBanner();
  void LoadBanner_FB();
  void Show_Banner_FB(bool isShow);
  void RequestBanner_Admob();
  void ShowAdmob_Banner();
  void HideAdmob_Banner();
  void Show_UnityBanner(bool isShow);
  // Runs on whichever object starts it; waits without limit for the placement.
  Sequence Show_Unity_BannerWhenReady();

  // ---- interstitial and rewarded loading ----------------------------------------------
  void Cache_ChartBoostAds();
  void RequestInterstitial_Admob();
  void LoadInterstitial_FB();
  void Request_Admob_RewardAdVideo();
  void InitApplovinRewardedVideo();
  void LoadRewardedVideo_FB();

  // ---- native ad ----------------------------------------------------------------------
  void RequestNativeAd();
  void HandleOnUnifiedNativeAdLoaded(std::shared_ptr<AdmobNativeAd> ad);
  AdmobRequest AdRequestBuild() const;
  void ShowNativeAd_Admob(bool isShow);

  // ---- interstitial chains --------------------------------------------------------------
  void Show_Priority_InterStitialAd(AdNetworkPriorities priorityNetwork);
  void ShowInterstitial_Admob();
  void ShowUnityAd();
  void ShowChartBoost();
  void ShowInterstitial_FB();
  void ShowAppLovin();

  // ---- rewarded videos ---------------------------------------------------------------------
  bool Check_ApplovinRewardedVideo();
  bool Check_Admob_RewardAd();
  bool Check_Unity_RewardAd();
  bool Check_FB_RewardedVideo();
  bool CheckRewardedVideoIsAvailable();
  void ShowRewardedVideo();
  void ShowApplovinRewardedVideo();
  void ShowAdmob_RewardAd();
  void ShowUnity_RewardAd();
  void Show_FB_RewardedVideo();

  // Tears down the banners and the Admob interstitial, 0.15 s after it starts.
  Sequence DestroyAllAds();

  // ---- analytics, review and links --------------------------------------------------------
  void UnityAnalytics_levelStart(int levelnum);
  void UnityAnalytics_levelComplete(int levelnum);
  void InAppReview();
  void RateUs();
  void MoreApps();
  void PrivacyPolicy();

  // A line on the debug log, written only while `debugLogEnable` is on.
  void debug_line(std::string_view text) const;

  // True from `HideBanner` (a level started) until the next `ShowBanner`:
  // no fallback, late load or first set-up puts a banner up meanwhile.
  bool banner_hidden() const { return banner_hidden_; }
  // Takes down every banner but the one of `shown`, so that at most one
  // stands at a time (the newest wins).
  void keep_only_banner(AdNetwork shown);

 private:
  // Operations for buttons and delayed calls that start this manager's sequences.
  void start_destroy_all_ads();
  void start_unity_banner_when_ready();

  int stored_consent() const;
  void schedule_leaving_first_scene();
  void send_consent_to_networks(bool isAgree);
  void preload_rewarded_videos();
  AdmobRequest request_with_npa() const;
  std::string unit(const std::string& own, const char* test_unit) const;
  void fill_native_panel();
  void attach_fb_banner_callbacks(const std::shared_ptr<FacebookAdView>& banner);
  void attach_fb_interstitial_callbacks(const std::shared_ptr<FacebookInterstitial>& ad);
  void attach_fb_rewarded_callbacks(const std::shared_ptr<FacebookRewardedVideo>& ad);
  void fb_banner_failed(const std::string& error);
  void release_shared_ads();

  void keep_one_banner_on_screen();

  bool banner_hidden_ = false;
  bool unity_banner_poll_running_ = false;  // one readiness poll at most, however often asked

  AdmobKit& admob() const;
  FacebookKit& facebook() const;
  UnityAdsKit& unity() const;
  ApplovinKit& applovin() const;
  ChartboostKit& chartboost() const;
};

}  // namespace wh
