// The banner: facebook first, then Admob, then Unity, with the fallbacks from
// one network to the next, and the timed show and hide.
#include "ads/admob_event.hpp"
#include "ads/ads_manager.hpp"
#include "platform/core/log.hpp"
#include "platform/core/world.hpp"
#include "platform/services/ad_stage.hpp"

namespace wh {

namespace {

enum class BannerNetwork { None, Facebook, Admob, Unity };

BannerNetwork preferred_banner(const AdsManager& m) {
  if (m.EnableFaceBook_Banner) return BannerNetwork::Facebook;
  if (m.EnableAdmob_Banner) return BannerNetwork::Admob;
  if (m.EnableUnity_Banner) return BannerNetwork::Unity;
  return BannerNetwork::None;
}

}  // namespace

void AdsManager::InitializeBanner() {
  debug_line("InitializeBanner At Adsmanager");
  // Started straight in a level, the level hid the banner before this first
  // set-up came due: the next menu visit sets it up.
  if (banner_hidden_) return;
  switch (preferred_banner(*this)) {
    case BannerNetwork::Facebook:
      return LoadBanner_FB();
    case BannerNetwork::Admob:
      return RequestBanner_Admob();
    case BannerNetwork::Unity:
      return start_sequence(Show_Unity_BannerWhenReady());
    case BannerNetwork::None:
      return;
  }
}

void AdsManager::ShowBanner(float delay) {
  banner_hidden_ = false;
  if (unity().banner_is_loaded()) unity().banner_hide(false);
  start_sequence(ShowBanner_Delay(delay));
}

Sequence AdsManager::ShowBanner_Delay(float delay) {
  Ref<AdsManager> me(this);
  co_await wait(delay);
  AdsManager* m = me.get();
  if (!m) co_return;
  m->debug_line("ShowBanner At Adsmanager");
  if (m->banner_hidden_) co_return;  // hidden while waiting: a level started meanwhile
  switch (preferred_banner(*m)) {
    case BannerNetwork::Facebook:
      m->Show_Banner_FB(true);
      break;
    case BannerNetwork::Admob:
      m->ShowAdmob_Banner();
      break;
    case BannerNetwork::Unity:
      m->Show_UnityBanner(true);
      break;
    case BannerNetwork::None:
      break;
  }
}

void AdsManager::HideBanner() {
  debug_line("HideBanner At Adsmanager");
  banner_hidden_ = true;
  HideAdmob_Banner();
  Show_Banner_FB(false);
  Show_UnityBanner(false);
  UnityBannerLoaded = false;
  FaceBookBannerLoaded = false;
  AdmobBannerLoaded = false;
}

// ---- facebook ----------------------------------------------------------------------

void AdsManager::LoadBanner_FB() {
  // The old banner goes even when the network has been switched off since.
  if (adView_FBbanner) adView_FBbanner->dispose();
  if (!Enable_FaceBookAdNetwork) return;
  debug_line("Loading Banner At Adsmanager");
  adView_FBbanner = facebook().create_ad_view(FB_Banner_AndroidID, FacebookAdSize::BannerHeight50);
  adView_FBbanner->register_object(object());
  attach_fb_banner_callbacks(adView_FBbanner);
  adView_FBbanner->load_ad();
}

void AdsManager::attach_fb_banner_callbacks(const std::shared_ptr<FacebookAdView>& banner) {
  Ref<AdsManager> me(this);
  std::weak_ptr<FacebookAdView> weak = banner;
  banner->on_did_load.subscribe([me, weak] {
    AdsManager* m = me.get();
    auto b = weak.lock();
    if (!m || !b) return;
    m->debug_line("Banner loaded.");
    m->FaceBookBannerLoaded = true;
    b->show(m->FB_BannerAdViewPosition);
  });
  banner->on_did_fail_with_error.subscribe([me](const std::string& error) {
    if (AdsManager* m = me.get()) m->fb_banner_failed(error);
  });
  banner->on_will_log_impression.subscribe([me] {
    if (AdsManager* m = me.get()) m->debug_line("Banner logged impression.");
  });
  banner->on_did_click.subscribe([me] {
    if (AdsManager* m = me.get()) m->debug_line("Banner clicked.");
  });
}

void AdsManager::fb_banner_failed(const std::string& error) {
  if (debugLogEnable) Log::info("Banner failed to load with error: {}", error);
  FaceBookBannerLoaded = false;
  adView_FBbanner.reset();
  if (EnableAdmob_Banner)
    RequestBanner_Admob();
  else if (EnableUnity_Banner)
    start_sequence(Show_Unity_BannerWhenReady());
}

void AdsManager::Show_Banner_FB(bool isShow) {
  if (!Enable_FaceBookAdNetwork) return;
  debug_line("Loading Banner At Adsmanager");
  if (isShow)
    LoadBanner_FB();
  else if (adView_FBbanner)
    adView_FBbanner->dispose();  // the field keeps the released banner
}

// ---- Admob ---------------------------------------------------------------------------

void AdsManager::RequestBanner_Admob() {
  if (!Enable_AdmobAdNetwork) return;
  debug_line("RequestBanner Admob At Adsmanager");
  const std::string banner_unit = unit(AdmobBanner_Android_Id, TEST_BANNER_UNIT);
  if (admob_BannerView) admob_BannerView->destroy();
  admob_BannerView =
      admob().create_banner_view(banner_unit, AdmobAdSize::SmartBanner, Admob_BannerPosition);
  const AdmobRequest request = request_with_npa();
  if (AdmobEvent* events = AdmobEvent::instance) events->RegisterAdmobBannerEvent();
  admob_BannerView->load_ad(request);
  admob_BannerView->show();
}

void AdsManager::ShowAdmob_Banner() {
  if (!Enable_AdmobAdNetwork) return;
  debug_line("ShowAdmob_Banner At Adsmanager");
  if (admob_BannerView) admob_BannerView->show();
}

void AdsManager::HideAdmob_Banner() {
  if (!Enable_AdmobAdNetwork) return;
  debug_line("HideAdmob_Banner At Adsmanager");
  if (admob_BannerView) admob_BannerView->hide();
}

// ---- Unity ----------------------------------------------------------------------------

void AdsManager::Show_UnityBanner(bool isShow) {
  if (!Enable_UnityAdNetwork) return;
  debug_line("Show_UnityBanner At Adsmanager");
  UnityAdsKit& kit = unity();
  if (isShow) {
    if (kit.banner_is_loaded())
      kit.banner_show(Unity_Android_Banner_PlacementId);
    else
      start_sequence(Show_Unity_BannerWhenReady());
  } else if (kit.banner_is_loaded()) {
    kit.banner_hide(false);
  }
}

Sequence AdsManager::Show_Unity_BannerWhenReady() {
  Ref<AdsManager> me(this);
  if (!Enable_UnityAdNetwork) {
    co_await next_frame();
    co_return;
  }
  // Every failed banner starts this sequence (offline: every menu visit), and
  // it waits without limit: one poll is enough, the others end here.
  if (unity_banner_poll_running_) co_return;
  unity_banner_poll_running_ = true;
  // Cleared however the poll ends, also when its host goes away mid-wait.
  struct PollEnd {
    Ref<AdsManager> manager;
    ~PollEnd() {
      if (AdsManager* m = manager.get()) m->unity_banner_poll_running_ = false;
    }
  } poll_end{me};
  debug_line("Show_Unity_BannerWhenReady At Adsmanager");
  const std::string placement = Unity_Android_Banner_PlacementId;
  while (!unity().is_ready(placement)) {
    co_await wait(0.5f);
    if (!me) co_return;
  }
  AdsManager* m = me.get();
  UnityAdsKit& kit = m->unity();
  kit.banner_set_position(m->unity_BannerPosition);
  if (!m->AdmobBannerLoaded && !m->UnityBannerLoaded && !m->FaceBookBannerLoaded &&
      !m->banner_hidden_)
    kit.banner_show(placement);
}

// ---- one banner at a time --------------------------------------------------------------

void AdsManager::keep_only_banner(AdNetwork shown) {
  if (shown != AdNetwork::Admob && admob_BannerView && admob_BannerView->on_screen()) {
    admob_BannerView->hide();
    AdmobBannerLoaded = false;
  }
  if (shown != AdNetwork::Facebook && adView_FBbanner && adView_FBbanner->on_screen()) {
    adView_FBbanner->dispose();
    FaceBookBannerLoaded = false;
  }
  if (shown != AdNetwork::Unity && unity().banner_on_screen()) unity().banner_hide(false);
}

// The networks fill at their own pace (a fallback may still be up when the
// preferred network fills later): the newest banner stays, before anything
// is drawn this frame.
void AdsManager::keep_one_banner_on_screen() {
  const AdStage* stage = world().find_system<AdStage>();
  if (stage && stage->banners().size() > 1) keep_only_banner(stage->banners().back().network);
}

void AdsManager::start_unity_banner_when_ready() {
  start_sequence(Show_Unity_BannerWhenReady());
}

}  // namespace wh
