// The banner: facebook first, then Admob, then Unity, each failure handing
// over to the next network, and the Unity banner waiting for its placement.
#include <gtest/gtest.h>

#include "ads_test_support.hpp"

namespace wh::test {
namespace {

std::vector<std::string> banner_networks(AdStage& stage) {
  std::vector<std::string> out;
  for (const BannerModel& b : stage.banners()) out.emplace_back(ad_network_name(b.network));
  return out;
}

using Names = std::vector<std::string>;

struct BannerCase {
  const char* name;
  nlohmann::json settings;
  unsigned filled;
  bool unity_listener;
  Names shown;  // banner networks on screen 4 seconds after the answer
};

void PrintTo(const BannerCase& c, std::ostream* os) {
  *os << c.name;
}

class BannerFallback : public ::testing::TestWithParam<BannerCase> {};

TEST_P(BannerFallback, TheBannerComesFromTheFirstNetworkThatHasOne) {
  const BannerCase& c = GetParam();
  AdsWorld ads;
  ads.store_consent(1);
  ads.fill(EVERY_NETWORK, false, 0.5f);
  ads.fill(c.filled, true, 0.5f);
  SceneOptions o;
  o.settings = c.settings;
  o.settings["sceneLoadDelayTime"] = 100;  // stay in the first scene
  o.unity_listener = c.unity_listener;
  ads.start(o);
  ads.w.run_for(4);
  EXPECT_EQ(banner_networks(ads.stage()), c.shown);
}

INSTANTIATE_TEST_SUITE_P(
    Banners, BannerFallback,
    ::testing::Values(
        BannerCase{"FacebookByDefault", {}, EVERY_NETWORK, true, {"facebook"}},
        BannerCase{"FacebookFailsToAdmob", {}, EVERY_NETWORK & ~FACEBOOK, true, {"Admob"}},
        BannerCase{"FacebookFailsWithAdmobDisabled",
                   {{"Enable_AdmobAdNetwork", false}},
                   EVERY_NETWORK & ~FACEBOOK,
                   false,
                   {}},
        BannerCase{"FacebookFailsStraightToUnity",
                   {{"EnableAdmob_Banner", false}},
                   UNITY,
                   false,
                   {"Unity"}},
        BannerCase{"AdmobFailsToUnity", {}, UNITY, false, {"Unity"}},
        BannerCase{"UnityListenerMarksItsBannerSoNoneShows", {}, UNITY, true, {}},
        BannerCase{
            "AdmobPreferred", {{"EnableFaceBook_Banner", false}}, EVERY_NETWORK, true, {"Admob"}},
        BannerCase{"FacebookPickedButSwitchedOff",
                   {{"Enable_FaceBookAdNetwork", false}},
                   EVERY_NETWORK,
                   true,
                   {}},
        BannerCase{"NoBannerChoice",
                   {{"EnableFaceBook_Banner", false},
                    {"EnableAdmob_Banner", false},
                    {"EnableUnity_Banner", false}},
                   EVERY_NETWORK,
                   false,
                   {}}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(UnityBanner, WaitsForItsPlacementAndShowsOnlyWithNoBannerFlagSet) {
  AdsWorld ads;
  ads.fill(EVERY_NETWORK, false, 0.2f);
  ads.fill(UNITY, true, 3.0f);
  SceneOptions o;
  o.unity_listener = false;
  AdsManager& m = ads.start(o);
  m.start_sequence(m.Show_Unity_BannerWhenReady());
  ads.w.run_for(2.5f);
  EXPECT_TRUE(ads.stage().banners().empty());
  EXPECT_GE(ads.unity().record().count("is_ready"), 5) << "asked again every half second";
  ads.w.run_for(1);
  EXPECT_EQ(banner_networks(ads.stage()), Names{"Unity"});
  EXPECT_EQ(ads.stage().banners()[0].anchor, AdAnchor::Top) << "top-centre by default";

  // Another network's banner flag keeps the Unity banner back; the position is still set.
  m.HideBanner();
  ASSERT_TRUE(ads.stage().banners().empty());
  m.AdmobBannerLoaded = true;
  const int positions = ads.unity().record().count("Banner.set_position");
  m.start_sequence(m.Show_Unity_BannerWhenReady());
  ads.w.run_for(1);
  EXPECT_EQ(ads.unity().record().count("Banner.set_position"), positions + 1);
  EXPECT_TRUE(ads.stage().banners().empty());
}

TEST(UnityBanner, AFailedAdmobBannerStartsTheUnitySequenceEvenWithTheUnityChoiceOff) {
  AdsWorld ads;
  ads.fill(EVERY_NETWORK, false, 0.2f);
  ads.fill(UNITY, true, 0.2f);
  SceneOptions o;
  o.settings["EnableUnity_Banner"] = false;
  o.unity_listener = false;
  AdsManager& m = ads.start(o);
  m.AdmobBannerLoaded = true;
  m.RequestBanner_Admob();
  ads.w.run_for(1);
  EXPECT_FALSE(m.AdmobBannerLoaded);
  EXPECT_EQ(banner_networks(ads.stage()), Names{"Unity"});

  // With the Unity network off the sequence ends at once.
  m.HideBanner();
  m.Enable_UnityAdNetwork = false;
  const int asks = ads.unity().record().count("is_ready");
  m.RequestBanner_Admob();
  ads.w.run_for(1);
  EXPECT_EQ(ads.unity().record().count("is_ready"), asks);
  EXPECT_TRUE(ads.stage().banners().empty());
}

TEST(BannerTiming, ShowBannerHidesTheUnityBannerAtOnceAndLoadsFacebookLater) {
  AdsWorld ads;
  ads.fill(EVERY_NETWORK, true, 0.2f);
  SceneOptions o;
  o.unity_listener = false;
  AdsManager& m = ads.start(o);
  m.start_sequence(m.Show_Unity_BannerWhenReady());
  ads.w.run_for(1);
  ASSERT_EQ(banner_networks(ads.stage()), Names{"Unity"});
  const int fb_banners = ads.facebook().record().count("AdView.create");
  m.ShowBanner(0.5f);
  EXPECT_TRUE(ads.stage().banners().empty()) << "hidden at once";
  ads.w.run_for(0.4f);
  EXPECT_EQ(ads.facebook().record().count("AdView.create"), fb_banners);
  ads.w.run_for(0.2f);
  EXPECT_EQ(ads.facebook().record().count("AdView.create"), fb_banners + 1);
  ads.w.run_for(0.3f);
  EXPECT_EQ(banner_networks(ads.stage()), Names{"facebook"});
  EXPECT_TRUE(m.FaceBookBannerLoaded);

  m.HideBanner();
  EXPECT_TRUE(ads.stage().banners().empty());
  EXPECT_FALSE(m.FaceBookBannerLoaded || m.AdmobBannerLoaded || m.UnityBannerLoaded);
  m.ShowBanner(0.5f);
  ads.w.run_for(1);
  EXPECT_EQ(banner_networks(ads.stage()), Names{"facebook"}) << "shown again once loaded";
}

TEST(BannerTiming, TheFirstBannerIsSetUpThreeTenthsOfASecondAfterTheAnswer) {
  AdsWorld ads;
  ads.fill(EVERY_NETWORK, true, 0.2f);
  AdsManager& m = ads.start();
  ads.w.run_for(1);
  EXPECT_EQ(ads.facebook().record().count("AdView.create"), 0) << "no answer yet";
  m.SetGDPRActivation(true);
  ads.w.run_for(0.25f);
  EXPECT_EQ(ads.facebook().record().count("AdView.create"), 0);
  ads.w.run_for(0.1f);
  EXPECT_EQ(ads.facebook().record().count("AdView.create"), 1);
}

TEST(BannerTeardown, DestroyAllAdsTakesTheBannersAndTheAdmobInterstitialDown) {
  AdsWorld ads;
  ads.fill(EVERY_NETWORK, true, 0.2f);
  SceneOptions o;
  o.unity_listener = false;
  AdsManager& m = ads.start(o);
  m.RequestBanner_Admob();
  m.LoadBanner_FB();
  m.start_sequence(m.Show_Unity_BannerWhenReady());
  ads.w.run_for(1);
  ASSERT_EQ(ads.stage().banners().size(), 2u) << "Admob and facebook; Unity saw their flags";
  m.AdmobBannerLoaded = m.FaceBookBannerLoaded = false;
  m.Show_UnityBanner(true);  // the Unity banner is not loaded yet: its sequence runs
  ads.w.run_for(0.6f);
  ASSERT_EQ(ads.stage().banners().size(), 3u);

  m.start_sequence(m.DestroyAllAds());
  ads.w.run_for(0.1f);
  EXPECT_EQ(ads.stage().banners().size(), 3u);
  ads.w.run_for(0.1f);
  EXPECT_TRUE(ads.stage().banners().empty());
  EXPECT_TRUE(AdsManager::admob_BannerView->destroyed());
  EXPECT_FALSE(AdsManager::admob_Interstitial->is_loaded());
  EXPECT_TRUE(AdsManager::adView_FBbanner->disposed());
  EXPECT_FALSE(ads.unity().banner_is_loaded());
}

}  // namespace
}  // namespace wh::test
