/*
 * Turns the operations named by the panel's controls into calls on the ad manager. A press reaches
 * a method here, which passes a small function to with_manager; that fetches the manager, making
 * it if need be, and runs the function at once. The network toggles share invert, which flips one
 * flag chosen by a member pointer. The two scene operations bypass the manager and ask the world
 * directly. The component keeps no state of its own.
 */
#include "ads/ads_buttoncalling.hpp"

#include "ads/ads_manager.hpp"
#include "platform/core/world.hpp"

namespace wh {

WH_REGISTER_COMPONENT(AdsButtoncalling)

namespace {

// Calls `op` on the manager; nothing when the manager cannot be made.
template <class F>
void with_manager(F&& op) {
  // instance() makes a manager when none exists, so the first press on a panel opened on its own
  // also starts the manager's life. The function runs before this returns, so what the lambdas
  // capture only has to live that long.
  if (AdsManager* m = AdsManager::instance()) op(*m);
}

// Works from the flag's present value alone: on becomes off, and a second call makes it on again.
void invert(bool AdsManager::*flag) {
  with_manager([flag](AdsManager& m) { m.*flag = !(m.*flag); });
}

}  // namespace

// Controls are bound by these strings and not by the C++ names, so a renamed method has to keep
// its string or the bindings must change with it.
void AdsButtoncalling::register_operations(Operations<AdsButtoncalling>& ops) {
  ops.add("shownativead", &AdsButtoncalling::shownativead)
      .add("HideBanner", &AdsButtoncalling::HideBanner)
      .add("ShowBanner", &AdsButtoncalling::ShowBanner)
      .add("ShowAdmobBanner", &AdsButtoncalling::ShowAdmobBanner)
      .add("ShowFBBanner", &AdsButtoncalling::ShowFBBanner)
      .add("ShowUnityBanner", &AdsButtoncalling::ShowUnityBanner)
      .add("ShowInterstitial", &AdsButtoncalling::ShowInterstitial)
      .add("ShowApplovin", &AdsButtoncalling::ShowApplovin)
      .add("ShowChartBoost", &AdsButtoncalling::ShowChartBoost)
      .add("ShowUnityAd", &AdsButtoncalling::ShowUnityAd)
      .add("showfbinterstitial", &AdsButtoncalling::showfbinterstitial)
      .add("ShowRewardeAd", &AdsButtoncalling::ShowRewardeAd)
      .add("ShowApplovinRewardeAd", &AdsButtoncalling::ShowApplovinRewardeAd)
      .add("ShowUnityRewardeAd", &AdsButtoncalling::ShowUnityRewardeAd)
      .add("ShowFB_RewardedVideo", &AdsButtoncalling::ShowFB_RewardedVideo)
      .add("OnAdmobToggle", &AdsButtoncalling::OnAdmobToggle)
      .add("OnUnityToggle", &AdsButtoncalling::OnUnityToggle)
      .add("OnApplovinToggle", &AdsButtoncalling::OnApplovinToggle)
      .add("OnChartboostToggle", &AdsButtoncalling::OnChartboostToggle)
      .add("OnFacebookToggle", &AdsButtoncalling::OnFacebookToggle)
      .add("NextScene", &AdsButtoncalling::NextScene)
      .add("PrevScene", &AdsButtoncalling::PrevScene);
}

void AdsButtoncalling::shownativead() {
  with_manager([](AdsManager& m) { m.ShowNativeAd_Admob(true); });
}

void AdsButtoncalling::HideBanner() {
  with_manager([](AdsManager& m) { m.HideBanner(); });
}

void AdsButtoncalling::ShowBanner() {
  // The operation takes no argument, so the value handed to the manager is fixed here.
  with_manager([](AdsManager& m) { m.ShowBanner(0.5f); });
}

void AdsButtoncalling::ShowAdmobBanner() {
  with_manager([](AdsManager& m) { m.ShowAdmob_Banner(); });
}

void AdsButtoncalling::ShowFBBanner() {
  // This goes to the manager's load call; Show_Banner_FB is a separate operation of the manager.
  with_manager([](AdsManager& m) { m.LoadBanner_FB(); });
}

void AdsButtoncalling::ShowUnityBanner() {
  // The manager's method only supplies the sequence. start_sequence is called on this component,
  // which is why the lambda captures this.
  with_manager([this](AdsManager& m) { start_sequence(m.Show_Unity_BannerWhenReady()); });
}

void AdsButtoncalling::ShowInterstitial() {
  with_manager([](AdsManager& m) { m.ShowInterstitial_Admob(); });
}

void AdsButtoncalling::ShowApplovin() {
  with_manager([](AdsManager& m) { m.ShowAppLovin(); });
}

void AdsButtoncalling::ShowChartBoost() {
  with_manager([](AdsManager& m) { m.ShowChartBoost(); });
}

void AdsButtoncalling::ShowUnityAd() {
  with_manager([](AdsManager& m) { m.ShowUnityAd(); });
}

void AdsButtoncalling::showfbinterstitial() {
  with_manager([](AdsManager& m) { m.ShowInterstitial_FB(); });
}

void AdsButtoncalling::ShowRewardeAd() {
  with_manager([](AdsManager& m) { m.ShowAdmob_RewardAd(); });
}

void AdsButtoncalling::ShowApplovinRewardeAd() {
  with_manager([](AdsManager& m) { m.ShowApplovinRewardedVideo(); });
}

void AdsButtoncalling::ShowUnityRewardeAd() {
  with_manager([](AdsManager& m) { m.ShowUnity_RewardAd(); });
}

void AdsButtoncalling::ShowFB_RewardedVideo() {
  with_manager([](AdsManager& m) { m.Show_FB_RewardedVideo(); });
}

void AdsButtoncalling::OnAdmobToggle() {
  // Only the flag changes; no kit is initialised or shut down. The manager's init methods test the
  // flag when they are called, so switching a network on here does not make up for an
  // initialisation that was skipped earlier.
  invert(&AdsManager::Enable_AdmobAdNetwork);
}

void AdsButtoncalling::OnUnityToggle() {
  invert(&AdsManager::Enable_UnityAdNetwork);
}

void AdsButtoncalling::OnApplovinToggle() {
  invert(&AdsManager::Enable_ApplovinAdNetwork);
}

void AdsButtoncalling::OnChartboostToggle() {
  invert(&AdsManager::Enable_ChartboostAdNetwork);
}

void AdsButtoncalling::OnFacebookToggle() {
  invert(&AdsManager::Enable_FaceBookAdNetwork);
}

void AdsButtoncalling::NextScene() {
  load_relative_scene(1);
}

void AdsButtoncalling::PrevScene() {
  load_relative_scene(-1);
}

// Nothing is loaded when the build order has no scene there.
void AdsButtoncalling::load_relative_scene(int step) {
  // With 4 scenes, a step of 1 from index 3 gives 4 and a step of -1 from index 0 gives -1; both
  // are turned down, so the ends do not wrap round. The sign is tested before the cast, which
  // would turn -1 into a huge number.
  const int index = world().scene_index() + step;
  if (index < 0 || size_t(index) >= world().build_order().size()) return;
  world().load_scene(index);
}

}  // namespace wh
