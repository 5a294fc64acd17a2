// The manager's life: the single instance, start-up, consent, the networks'
// initialisation, analytics, review and the outward links. The ad formats are
// in ads_manager_banner.cpp, ads_manager_loading.cpp and ads_manager_show.cpp.
#include "ads/ads_manager.hpp"

#include "ads/ad_image_view.hpp"
#include "ads/ad_overlay_view.hpp"
#include "ads/unity_ads_event_listener.hpp"
#include "platform/core/log.hpp"
#include "platform/core/world.hpp"
#include "platform/services/analytics.hpp"
#include "platform/services/applovin_kit.hpp"
#include "platform/services/chartboost_kit.hpp"
#include "platform/services/review_service.hpp"
#include "platform/services/url_opener.hpp"
#include "platform/store/store_system.hpp"
#include "platform/ui/text.hpp"

namespace wh {

WH_REGISTER_COMPONENT(AdsManager)

AdsManager* AdsManager::Instance = nullptr;
// These pointers are static and belong to no single manager object, so AdmobEvent can reach the
// current ad without one. Each is null until an ad is made and again after release_shared_ads.
std::shared_ptr<AdmobBannerView> AdsManager::admob_BannerView;
std::shared_ptr<AdmobInterstitial> AdsManager::admob_Interstitial;
std::shared_ptr<AdmobRewardedAd> AdsManager::admob_RewardAd;
std::shared_ptr<FacebookInterstitial> AdsManager::interstitialAd_FB;
std::shared_ptr<FacebookAdView> AdsManager::adView_FBbanner;
std::shared_ptr<FacebookRewardedVideo> AdsManager::rewardedVideoAd_FB;

namespace {

// Credentials go into the scene loader only; dumps and the state hash see
// whether one is set, never its text.
void describe_secret(Fields& f, std::string_view name, std::string& value) {
  // A visitor that writes gets the field itself, so it can fill it in. The others get a local
  // string, "(set)" or empty, so nothing they do reaches the real value, and two different
  // non-empty credentials look the same to them.
  if (f.visitor().writes()) {
    f(name, value);
    return;
  }
  std::string shown = value.empty() ? "" : "(set)";
  f(name, shown);
}

}  // namespace

AdsManager* AdsManager::instance() {
  if (!Instance) {
    // A template that cannot be made has been logged by the loader; saying
    // "created" then would be wrong.
    if (Object* made = wh::world().instantiate(TEMPLATE)) {
      // The new component's awake is what sets Instance; nothing here does. The return below
      // therefore relies on awake having run within instantiate, and callers get null when the
      // template could not be made.
      Log::info("instance created********");
      wh::world().dont_destroy_on_load(made);
    }
  } else {
    // This is the normal case, written on every use while a manager exists: the words mean that
    // none had to be made. Code that must stay quiet reads the Instance field directly, as
    // AdSwitchLabel does.
    Log::info("instance not created********");
  }
  return Instance;
}

void AdsManager::describe(Fields& f) {
  // The strings are the keys under which stored values find their fields, so odd spellings such as
  // "PrivacyPloicyURL_Android" have to match the scene data and cannot be tidied on one side only.
  f("sceneLoadDelayTime", sceneLoadDelayTime)("FB_BannerAdViewPosition", FB_BannerAdViewPosition)(
      "Admob_BannerPosition", Admob_BannerPosition)("unity_BannerPosition", unity_BannerPosition)(
      "Enable_FaceBookAdNetwork", Enable_FaceBookAdNetwork)("Enable_AdmobAdNetwork",
                                                            Enable_AdmobAdNetwork)(
      "Enable_AdmobAdNetwork_NativeAd", Enable_AdmobAdNetwork_NativeAd)("Enable_UnityAdNetwork",
                                                                        Enable_UnityAdNetwork)(
      "Enable_ApplovinAdNetwork", Enable_ApplovinAdNetwork)("Enable_ChartboostAdNetwork",
                                                            Enable_ChartboostAdNetwork)(
      "EnableFaceBook_Banner", EnableFaceBook_Banner)("EnableAdmob_Banner", EnableAdmob_Banner)(
      "EnableUnity_Banner", EnableUnity_Banner)("FaceBookBannerLoaded", FaceBookBannerLoaded)(
      "AdmobBannerLoaded", AdmobBannerLoaded)("UnityBannerLoaded", UnityBannerLoaded);
  f("admob_Android_appId", admob_Android_appId)("AdmobBanner_Android_Id", AdmobBanner_Android_Id)(
      "admob_Interstitial_AndroidId", admob_Interstitial_AndroidId)("admob_Rewarded_AndroidId",
                                                                    admob_Rewarded_AndroidId)(
      "admob_Native_AndroidId", admob_Native_AndroidId)("chartboost_Android_Appid",
                                                        chartboost_Android_Appid);
  describe_secret(f, "chartboost_Android_App_Signature", chartboost_Android_App_Signature);
  f("UnityAd_AndroidId", UnityAd_AndroidId)("Unity_Android_Banner_PlacementId",
                                            Unity_Android_Banner_PlacementId)(
      "Unity_Android_Video_PlacementId", Unity_Android_Video_PlacementId)(
      "Unity_Android_RewardVideo_PlacementId", Unity_Android_RewardVideo_PlacementId)(
      "FB_Banner_AndroidID", FB_Banner_AndroidID)(
      "FB_Interstitial_AndroidID", FB_Interstitial_AndroidID)("FB_RewardedVideo_AndroidID",
                                                              FB_RewardedVideo_AndroidID);
  describe_secret(f, "applovinAndroidKey", applovinAndroidKey);
  f("rateUsLink_Android", rateUsLink_Android)("moreAppsLink_Android", moreAppsLink_Android)(
      "PrivacyPloicyURL_Android", PrivacyPloicyURL_Android)("GDPRDialoge", GDPRDialoge)(
      "nativeLoaded", nativeLoaded)("adNativePanel", adNativePanel)("adIcon", adIcon)(
      "adChoices", adChoices)("adHeadline", adHeadline)("adCallToAction", adCallToAction)(
      "adAdvertiser", adAdvertiser)("isLoaded_Interstitial_FB", isLoaded_Interstitial_FB)(
      "didClose", didClose)("isLoaded_RewardAd_FB", isLoaded_RewardAd_FB)(
      "didClose_Reward", didClose_Reward)("RewardedVideoActive", RewardedVideoActive)(
      "TestAdsEnable", TestAdsEnable)("debugLogEnable", debugLogEnable);
}

void AdsManager::register_operations(Operations<AdsManager>& ops) {
  // "SceneLoad" and "InitializeBanner" are also the names that schedule_leaving_first_scene passes
  // to invoke, so they have to agree with it. The Unity banner and DestroyAllAds go through start_
  // methods, unlike the other entries, which name the method of the same name.
  ops.add("InitAllAds", &AdsManager::InitAllAds)
      .add("SetGDPRActivation", &AdsManager::SetGDPRActivation)
      .add("SceneLoad", &AdsManager::SceneLoad)
      .add("InitUnityAd", &AdsManager::InitUnityAd)
      .add("InitializeBanner", &AdsManager::InitializeBanner)
      .add("ShowBanner", &AdsManager::ShowBanner)
      .add("HideBanner", &AdsManager::HideBanner)
      .add("LoadBanner_FB", &AdsManager::LoadBanner_FB)
      .add("Show_Banner_FB", &AdsManager::Show_Banner_FB)
      .add("RequestBanner_Admob", &AdsManager::RequestBanner_Admob)
      .add("ShowAdmob_Banner", &AdsManager::ShowAdmob_Banner)
      .add("HideAdmob_Banner", &AdsManager::HideAdmob_Banner)
      .add("Show_UnityBanner", &AdsManager::Show_UnityBanner)
      .add("Show_Unity_BannerWhenReady", &AdsManager::start_unity_banner_when_ready)
      .add("ShowNativeAd_Admob", &AdsManager::ShowNativeAd_Admob)
      .add("ShowInterstitial_Admob", &AdsManager::ShowInterstitial_Admob)
      .add("ShowUnityAd", &AdsManager::ShowUnityAd)
      .add("ShowChartBoost", &AdsManager::ShowChartBoost)
      .add("ShowInterstitial_FB", &AdsManager::ShowInterstitial_FB)
      .add("ShowAppLovin", &AdsManager::ShowAppLovin)
      .add("ShowRewardedVideo", &AdsManager::ShowRewardedVideo)
      .add("DestroyAllAds", &AdsManager::start_destroy_all_ads)
      .add("InAppReview", &AdsManager::InAppReview)
      .add("RateUs", &AdsManager::RateUs)
      .add("MoreApps", &AdsManager::MoreApps)
      .add("PrivacyPolicy", &AdsManager::PrivacyPolicy)
      .add("UnityAnalytics_levelStart", &AdsManager::UnityAnalytics_levelStart)
      .add("UnityAnalytics_levelComplete", &AdsManager::UnityAnalytics_levelComplete);
}

// ---- lifecycle ----------------------------------------------------------------

void AdsManager::awake() {
  debug_line("Adsmanager Awaked");
  // Only the manager that becomes Instance makes the overlay, so a duplicate adds no second
  // canvas. The overlay is a child of this object and persists with it.
  if (!Instance) {
    Instance = this;
    world().dont_destroy_on_load(&object());
    AdOverlayView::create(object());
  } else if (Instance != this) {
    // A second manager (the first scene opened again): the first one stays.
    // The rest of this step still runs on the one going away.
    world().destroy(&object());
  }
  Store& store = world().system<StoreSystem>().store();
  // -1 unanswered, 0 refused, 1 agreed; any other stored value asks again.
  const int stored = store.get(GDPR_KEY, -1);
  // A value outside -1 to 1 counts as missing and comes back as the default -1. A stored 5 thus
  // yields -1, differs from 5 and is rejected; a stored 1 yields 1 and is kept. A missing key
  // gives -1 on both sides and passes, which is why has() is asked as well below.
  const bool answered_in_range =
      store.get_in_range(GDPR_KEY, -1, -1, 1, Store::OutOfRange::Missing) == stored;
  if (!store.has(GDPR_KEY) || !answered_in_range) {
    // Writing the -1 out gives later reads a valid value, and the flush puts it in the store at
    // once.
    store.set(GDPR_KEY, -1);
    store.flush();
  }
  // The dialog is optional, and it is opened only while no answer is stored. start() closes it for
  // a player who has already answered.
  if (store.get(GDPR_KEY, -1) == -1 && GDPRDialoge) GDPRDialoge->set_active(true);
  if (Enable_UnityAdNetwork) {
    // The first scene puts the listener below the manager, whose children are
    // not active yet while it wakes; elsewhere it is any active object.
    Object* listener = object().find_child(UNITY_LISTENER_OBJECT);
    if (!listener) listener = world().find(UNITY_LISTENER_OBJECT);
    // A missing listener is tolerated: InitAllAds then skips add_listener and still initialises
    // Unity. The search happens here because InitAllAds, called from start(), needs the result.
    unityAdEventListener = listener ? listener->get_component<UnityAdsEventListener>() : nullptr;
  }
}

void AdsManager::on_enable() {
  debug_line("Adsmanager Enabled");
}

void AdsManager::start() {
  debug_line("Adsmanager Started");
  // A player who has answered moves on by timer. Without an answer nothing is scheduled, and the
  // first scene stays until SetGDPRActivation schedules the same steps.
  const int answer = stored_consent();
  if (answer == 0 || answer == 1) {
    if (GDPRDialoge) GDPRDialoge->set_active(false);
    schedule_leaving_first_scene();
  }
  // Initialisation does not wait for the answer. Until one is stored, npa_value() gives "1", the
  // same as after a refusal.
  InitAllAds();
}

void AdsManager::on_destroy() {
  // A duplicate that is going away must not clear Instance or drop the ads, since both are still
  // in use by the first manager.
  if (Instance != this) return;
  Instance = nullptr;
  release_shared_ads();
}

// The ad objects belong to the manager; a world that ends takes them with it,
// so a later world starts with none.
void AdsManager::release_shared_ads() {
  admob_BannerView.reset();
  admob_Interstitial.reset();
  admob_RewardAd.reset();
  interstitialAd_FB.reset();
  adView_FBbanner.reset();
  rewardedVideoAd_FB.reset();
}

void AdsManager::debug_line(std::string_view text) const {
  // Reads this object's own switch and does not go through instance(), so unlike AdmobEvent's
  // log_line it adds no extra line.
  if (debugLogEnable) Log::info("{}", text);
}

int AdsManager::stored_consent() const {
  // Read from the store on each call and not cached, so a new answer counts from the next request
  // on. -1 stands for no answer.
  return world().system<StoreSystem>().store().get(GDPR_KEY, -1);
}

std::string AdsManager::npa_value() const {
  // "npa" is Admob's extra for non-personalised ads, where "1" asks for them. Only a stored 1
  // gives "0"; a refusal (0) and no answer (-1) both give "1".
  return stored_consent() == 1 ? "0" : "1";
}

void AdsManager::schedule_leaving_first_scene() {
  // Both delays count from this call, so the banner's does not depend on sceneLoadDelayTime. The
  // manager persists across scene loads, so the banner step does not need the first scene to stay
  // open.
  invoke("SceneLoad", sceneLoadDelayTime);
  invoke("InitializeBanner", 0.3f);
}

void AdsManager::SceneLoad() {
  debug_line("splash deactive");
  // Only the first scene of the build order is left on its own: a manager
  // made on demand in a later scene (or the ad test panel) must not move the
  // player on.
  const int index = world().scene_index();
  // This also makes a repeated call harmless: once scene 1 is open, another pending SceneLoad
  // finds index 1 and leaves the player there.
  if (index != 0) return;
  world().load_scene(index + 1);
}

// ---- consent --------------------------------------------------------------------

void AdsManager::SetGDPRActivation(bool isAgree) {
  Store& store = world().system<StoreSystem>().store();
  // The answer is stored and flushed before anything else, so stored_consent() already agrees with
  // what the networks are told next, and the dialog closes only after both.
  store.set(GDPR_KEY, isAgree ? 1 : 0);
  store.flush();
  send_consent_to_networks(isAgree);
  if (GDPRDialoge) GDPRDialoge->set_active(false);
  schedule_leaving_first_scene();
}

// Admob and facebook are told nothing here: Admob hears the answer through
// the "npa" extra of the requests made from now on.
void AdsManager::send_consent_to_networks(bool isAgree) {
  // One yes or no answers two questions for Chartboost: the GDPR one about behavioural ads and the
  // CCPA one about the sale of data. Agreeing gives Behavioral and OptInSale, refusing gives
  // NonBehavioral and OptOutSale.
  if (Enable_ChartboostAdNetwork) {
    chartboost().add_data_use_consent(isAgree ? ChartboostGdpr::Behavioral
                                              : ChartboostGdpr::NonBehavioral);
    chartboost().add_data_use_consent(isAgree ? ChartboostCcpa::OptInSale
                                              : ChartboostCcpa::OptOutSale);
  }
  if (Enable_ApplovinAdNetwork) applovin().set_has_user_consent(isAgree ? "true" : "false");
  if (Enable_UnityAdNetwork) {
    // Unity takes consent as a named group of values, so the "consent" entry has to be set before
    // the group is handed over.
    UnityMetaData gdpr("gdpr");
    gdpr.set("consent", isAgree ? "true" : "false");
    unity().set_meta_data(gdpr);
  }
}

// ---- initialisation ------------------------------------------------------------------

void AdsManager::InitAllAds() {
  // The order matters: each kit is initialised before the first request made to it, Admob before
  // its interstitial and native ad, facebook before its interstitial, Chartboost before its
  // caching. The Admob, Chartboost, Applovin and Unity steps test their own enable flag, while
  // facebook's initialize is called here without a test.
  debug_line("Initialization of All ads");
  InitializeGoogleMobileAds();
  facebook().initialize();
  CreateChartboost();
  Cache_ChartBoostAds();
  RequestInterstitial_Admob();
  RequestNativeAd();
  InitApplovin();
  LoadInterstitial_FB();
  if (Enable_UnityAdNetwork) {
    // The listener is added before Unity is initialised, so that it is already in place for
    // whatever the initialisation reports.
    if (UnityAdsEventListener* listener = unityAdEventListener.get())
      unity().add_listener(*listener);
    InitUnityAd();
  }
  // Rewarded videos come last because they rely on the kits set up above;
  // InitApplovinRewardedVideo, for one, follows InitApplovin.
  if (RewardedVideoActive) preload_rewarded_videos();
}

void AdsManager::preload_rewarded_videos() {
  LoadRewardedVideo_FB();
  InitApplovinRewardedVideo();
  Request_Admob_RewardAdVideo();
}

void AdsManager::InitializeGoogleMobileAds() {
  // The flag is tested at the time of the call, here and in the init methods below, so a network
  // switched on later stays uninitialised until its method is called again.
  if (!Enable_AdmobAdNetwork) return;
  debug_line("InitializeGoogleMobileAds At Adsmanager");
  admob().initialize(admob_Android_appId);
}

void AdsManager::CreateChartboost() {
  if (!Enable_ChartboostAdNetwork) return;
  debug_line("Create Chartboost At Adsmanager");
  chartboost().create_with_app_id(chartboost_Android_Appid, chartboost_Android_App_Signature);
}

void AdsManager::InitApplovin() {
  if (!Enable_ApplovinAdNetwork) return;
  debug_line("InitApplovin Interstitial At Adsmanager");
  ApplovinKit& kit = applovin();
  kit.initialize_sdk();
  // Applovin is given its listener as an object name and not as a pointer. This comes before the
  // preload, so the outcome of that load has somewhere to go.
  kit.set_unity_ad_listener(APPLOVIN_LISTENER_OBJECT);
  kit.preload_interstitial();
}

void AdsManager::InitUnityAd() {
  // InitAllAds has already tested this flag; the test is repeated because InitUnityAd is also an
  // operation that can be called on its own.
  if (!Enable_UnityAdNetwork) return;
  debug_line("InitUnityAd At AdsManager");
  unity().initialize(UnityAd_AndroidId, TestAdsEnable);
}

// ---- kits ----------------------------------------------------------------------------

AdmobKit& AdsManager::admob() const {
  // The kits are looked up in the manager's world on each use and no pointer to them is stored, so
  // there is none to keep up to date.
  return world().system<AdmobKit>();
}
FacebookKit& AdsManager::facebook() const {
  return world().system<FacebookKit>();
}
UnityAdsKit& AdsManager::unity() const {
  return world().system<UnityAdsKit>();
}
ApplovinKit& AdsManager::applovin() const {
  return world().system<ApplovinKit>();
}
ChartboostKit& AdsManager::chartboost() const {
  return world().system<ChartboostKit>();
}

// ---- analytics, review, links -----------------------------------------------

void AdsManager::UnityAnalytics_levelStart(int levelnum) {
  // The level number is sent unchanged: level 3 is reported as level_index 3. The completion event
  // uses the same key, so the two can be matched.
  world().system<Analytics>().level_start("level_start", {{"level_index", levelnum}});
}

void AdsManager::UnityAnalytics_levelComplete(int levelnum) {
  world().system<Analytics>().level_complete("level_complete", {{"level_index", levelnum}});
}

void AdsManager::InAppReview() {
  // Each call is its own request; its completion only launches the flow it got.
  ReviewService* review = &world().system<ReviewService>();
  // The review takes two steps: the request yields a flow, and only a successful one is launched.
  // The callback captures the service and not the manager, so a late result does not touch a
  // manager that has gone. A failed request ends without a word to the player.
  review->request_review_flow([review](const ReviewRequestResult& result) {
    if (!result.ok()) return;
    review->launch_review_flow(result.flow, nullptr);
  });
}

void AdsManager::RateUs() {
  // The outcome is not looked at here or in the two methods below; AdOverlayView shows the notice
  // when a link cannot be opened.
  world().system<UrlOpener>().open_url(rateUsLink_Android);
}

void AdsManager::MoreApps() {
  world().system<UrlOpener>().open_url(moreAppsLink_Android);
}

void AdsManager::PrivacyPolicy() {
  world().system<UrlOpener>().open_url(PrivacyPloicyURL_Android);
}

}  // namespace wh
