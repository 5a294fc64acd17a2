/*
 * Turns the callbacks of the Admob ad objects into log lines and, for the banner, into a flag and
 * a fallback to Unity. awake publishes the component as the current listener; a Register method
 * then subscribes its handlers to the ad object that the manager's static pointer holds at that
 * moment, so it has to run after that object is made. From then on the ad drives the handlers,
 * each through a Ref that is tested on arrival. The interstitial and rewarded handlers only log.
 */
#include "ads/admob_event.hpp"

#include <fmt/format.h>

#include "ads/ads_manager.hpp"
#include "platform/core/log.hpp"
#include "platform/core/world.hpp"

namespace wh {

WH_REGISTER_COMPONENT(AdmobEvent)

AdmobEvent* AdmobEvent::instance = nullptr;

namespace {

// One use of the manager's property: it writes its line, whatever the log switch says.
AdsManager* manager() {
  return AdsManager::instance();
}

// The manager is fetched before its switch is tested, so the manager's own line is written even
// while debugLogEnable is off and this text is not.
void log_line(const std::string& text) {
  AdsManager* m = manager();
  if (m && m->debugLogEnable) Log::info("{}", text);
}

// Calls `handler` on the listener while it lives; a replaced ad keeps its
// subscription, as the SDK keeps it.
template <class... A>
auto bind(AdmobEvent* self, void (AdmobEvent::*handler)(A...)) {
  // The subscription holds a Ref and not the raw pointer: an ad can outlive its listener, and an
  // event that arrives after the listener has gone then finds null and does nothing.
  Ref<AdmobEvent> me(self);
  return [me, handler](A... args) {
    if (AdmobEvent* e = me.get()) (e->*handler)(args...);
  };
}

}  // namespace

void AdmobEvent::awake() {
  // Listeners stack up: the one current until now is remembered, so that on_destroy can hand the
  // role back to it.
  previous_ = instance;
  instance = this;
}

void AdmobEvent::on_destroy() {
  // Only the current listener gives the role back. An older one that is destroyed first leaves the
  // newer one in place.
  if (instance == this) instance = previous_.get();
}

// ---- subscriptions --------------------------------------------------------------------

void AdmobEvent::RegisterAdmobBannerEvent() {
  AdsManager* m = manager();
  // With no banner object there is nothing to subscribe to and the call ends quietly. The pointer
  // is static, so it is tested apart from the manager.
  if (!m || !AdsManager::admob_BannerView) return;
  AdmobBannerView& ad = *AdsManager::admob_BannerView;
  ad.on_ad_loaded.subscribe(bind(this, &AdmobEvent::HandleOnAdLoaded));
  ad.on_ad_failed_to_load.subscribe(bind(this, &AdmobEvent::HandleOnAdFailedToLoad));
  ad.on_ad_opening.subscribe(bind(this, &AdmobEvent::HandleOnAdOpened));
  ad.on_ad_closed.subscribe(bind(this, &AdmobEvent::HandleOnAdClosed));
  ad.on_ad_leaving_application.subscribe(bind(this, &AdmobEvent::HandleOnAdLeavingApplication));
}

void AdmobEvent::RegisterAdmob_InterstitialEvent() {
  AdsManager* m = manager();
  if (!m || !AdsManager::admob_Interstitial) return;
  AdmobInterstitial& ad = *AdsManager::admob_Interstitial;
  ad.on_ad_loaded.subscribe(bind(this, &AdmobEvent::HandleInterstitialLoaded));
  ad.on_ad_failed_to_load.subscribe(bind(this, &AdmobEvent::HandleInterstitialFailedToLoad));
  ad.on_ad_opening.subscribe(bind(this, &AdmobEvent::HandleInterstitialOpened));
  ad.on_ad_closed.subscribe(bind(this, &AdmobEvent::HandleInterstitialClosed));
  ad.on_ad_leaving_application.subscribe(
      bind(this, &AdmobEvent::HandleInterstitialLeftApplication));
}

void AdmobEvent::RegisterAdmob_RewardAdEvent() {
  AdsManager* m = manager();
  if (!m || !AdsManager::admob_RewardAd) return;
  AdmobRewardedAd& ad = *AdsManager::admob_RewardAd;
  ad.on_ad_loaded.subscribe(bind(this, &AdmobEvent::HandleRewardedAdLoaded));
  ad.on_ad_failed_to_load.subscribe(bind(this, &AdmobEvent::HandleRewardedAdFailedToLoad));
  ad.on_ad_opening.subscribe(bind(this, &AdmobEvent::HandleRewardedAdOpening));
  ad.on_ad_failed_to_show.subscribe(bind(this, &AdmobEvent::HandleRewardedAdFailedToShow));
  // The reward event passes one AdmobReward while the handler wants type and amount separately, so
  // bind does not fit. The lambda repeats its check that the listener still lives.
  Ref<AdmobEvent> me(this);
  ad.on_user_earned_reward.subscribe([me](const AdmobReward& reward) {
    if (AdmobEvent* e = me.get()) e->HandleUserEarnedReward(reward.type, reward.amount);
  });
  ad.on_ad_closed.subscribe(bind(this, &AdmobEvent::HandleRewardedAdClosed));
}

// ---- banner ------------------------------------------------------------------------------

void AdmobEvent::HandleOnAdLoaded() {
  log_line("HandleAdLoaded event received");
  // This looks the manager up a second time, after log_line has done so, which means two of the
  // manager's own lines for a single event.
  if (AdsManager* m = manager()) m->AdmobBannerLoaded = true;
}

void AdmobEvent::HandleOnAdFailedToLoad(const std::string& message) {
  log_line("HandleFailedToReceiveAd event received with message: " + message);
  // The flag is cleared in every case, also when the banner is hidden and no Unity banner follows.
  if (AdsManager* m = manager()) m->AdmobBannerLoaded = false;
  // The Unity banner takes over; the sequence runs on this listener's object.
  // Not when the banner was hidden meanwhile (a level started): the failure
  // arrived late and nothing may show over the level.
  if (AdsManager* m = manager(); m && !m->banner_hidden())
    start_sequence(m->Show_Unity_BannerWhenReady());
}

void AdmobEvent::HandleOnAdOpened() {
  log_line("HandleAdOpened event received");
}

void AdmobEvent::HandleOnAdClosed() {
  log_line("HandleAdClosed event received");
}

void AdmobEvent::HandleOnAdLeavingApplication() {
  log_line("HandleAdLeavingApplication event received");
}

// ---- interstitial: the same lines as the banner's --------------------------------------------

void AdmobEvent::HandleInterstitialLoaded() {
  // No manager flag is kept for the interstitial. As the text equals the banner's, the log alone
  // does not tell which of the two formats an event came from.
  log_line("HandleAdLoaded event received");
}

void AdmobEvent::HandleInterstitialFailedToLoad(const std::string& message) {
  log_line("HandleFailedToReceiveAd event received with message: " + message);
}

void AdmobEvent::HandleInterstitialOpened() {
  log_line("HandleAdOpened event received");
}

void AdmobEvent::HandleInterstitialClosed() {
  log_line("HandleAdClosed event received");
}

void AdmobEvent::HandleInterstitialLeftApplication() {
  log_line("HandleAdLeavingApplication event received");
}

// ---- rewarded ---------------------------------------------------------------------------------

void AdmobEvent::HandleRewardedAdLoaded() {
  log_line("HandleRewardedAdLoaded event received");
}

void AdmobEvent::HandleRewardedAdFailedToLoad(const std::string& message) {
  log_line("HandleRewardedAdFailedToLoad event received with message: " + message);
}

void AdmobEvent::HandleRewardedAdOpening() {
  log_line("HandleRewardedAdOpening event received");
}

void AdmobEvent::HandleRewardedAdFailedToShow(const std::string& message) {
  log_line("HandleRewardedAdFailedToShow event received with message: " + message);
}

void AdmobEvent::HandleRewardedAdClosed() {
  // Closing only leaves a line; no further rewarded ad is requested from here.
  log_line("HandleRewardedAdClosed event received");
}

// No reward exists in the game: the reward is only logged.
void AdmobEvent::HandleUserEarnedReward(const std::string& type, double amount) {
  // The amount comes before the type: 2.5 of type "coins" ends the line with "for 2.5 coins".
  log_line(fmt::format("HandleRewardedAdRewarded event received for {} {}", amount, type));
}

}  // namespace wh
