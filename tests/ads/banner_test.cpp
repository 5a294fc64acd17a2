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
  ads.w.run_for(1);
  m.AdmobBannerLoaded = m.FaceBookBannerLoaded = false;
  m.Show_UnityBanner(true);  // the Unity banner is not loaded yet: its sequence runs
  ads.w.run_for(0.6f);
  ASSERT_EQ(banner_networks(ads.stage()), Names{"Unity"}) << "the newest banner stands alone";

  m.start_sequence(m.DestroyAllAds());
  ads.w.run_for(0.1f);
  EXPECT_EQ(ads.stage().banners().size(), 1u);
  ads.w.run_for(0.1f);
  EXPECT_TRUE(ads.stage().banners().empty());
  EXPECT_TRUE(AdsManager::admob_BannerView->destroyed());
  EXPECT_FALSE(AdsManager::admob_Interstitial->is_loaded());
  EXPECT_TRUE(AdsManager::adView_FBbanner->disposed());
  EXPECT_FALSE(ads.unity().banner_is_loaded());
}

// Steps `seconds` and fails at every frame that shows a banner.
void expect_no_banner_for(AdsWorld& ads, float seconds) {
  const double end = ads.w->clock().unscaled_time() + seconds;
  while (ads.w->clock().unscaled_time() < end) {
    ads.w.step();
    ASSERT_EQ(banner_networks(ads.stage()), Names{})
        << "a banner at " << ads.w->clock().unscaled_time() << " s";
  }
}

// A level hides the banner when it starts (HideBanner); whatever the networks
// do afterwards, no banner comes up until a menu asks for one again.
struct HiddenCase {
  const char* name;
  nlohmann::json settings;
  unsigned filled;
  float latency;
  float hide_after;  // seconds after the manager's first frame
};

void PrintTo(const HiddenCase& c, std::ostream* os) {
  *os << c.name;
}

class BannerDuringALevel : public ::testing::TestWithParam<HiddenCase> {};

TEST_P(BannerDuringALevel, NoBannerShowsOnceHiddenUntilTheNextShowBanner) {
  const HiddenCase& c = GetParam();
  AdsWorld ads;
  ads.store_consent(1);  // answered before: the first banner is set up 0.3 s after start
  ads.fill(EVERY_NETWORK, false, c.latency);
  ads.fill(c.filled, true, c.latency);
  ads.fill(UNITY, true, 0.2f);
  SceneOptions o;
  o.settings = c.settings;
  o.settings["sceneLoadDelayTime"] = 100;
  o.unity_listener = false;
  AdsManager& m = ads.start(o);
  ads.w.run_for(c.hide_after);
  m.HideBanner();
  expect_no_banner_for(ads, 5);
  EXPECT_EQ(ads.unity().record().count("Banner.show"), 0);

  // Hidden lasts until the menu's ShowBanner: then the fallbacks run again.
  ads.fill(EVERY_NETWORK & ~UNITY, false, 0.2f);
  m.ShowBanner(0.5f);
  m.RequestBanner_Admob();
  ads.w.run_for(3);
  EXPECT_EQ(banner_networks(ads.stage()), Names{"Unity"});
}

INSTANTIATE_TEST_SUITE_P(
    Banners, BannerDuringALevel,
    ::testing::Values(
        // Started with --level N: the level hides the banner before its first set-up.
        HiddenCase{"HiddenBeforeTheFirstSetUp", {}, EVERY_NETWORK, 0.2f, 0.0f},
        // The Admob banner fails after the level hid it: no Unity banner sequence.
        HiddenCase{"LateAdmobFailure", {{"EnableFaceBook_Banner", false}}, 0, 1.0f, 0.5f}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(BannerDuringALevel, AShowBannerWaitingOutItsDelayIsCancelledByTheHide) {
  AdsWorld ads;
  ads.fill(EVERY_NETWORK, true, 0.2f);
  SceneOptions o;
  o.unity_listener = false;
  AdsManager& m = ads.start(o);
  m.ShowBanner(0.5f);
  ads.w.run_for(0.2f);
  m.HideBanner();
  expect_no_banner_for(ads, 3);
}

TEST(OneBanner, APreferredNetworkFillingLateReplacesTheFallbackInsteadOfStackingOnIt) {
  AdsWorld ads;
  ads.fill(EVERY_NETWORK, true, 0.2f);
  ads.fill(FACEBOOK, false, 0.2f);
  SceneOptions o;
  o.settings["sceneLoadDelayTime"] = 100;
  o.unity_listener = false;
  ads.store_consent(1);
  AdsManager& m = ads.start(o);
  ads.w.run_for(2);
  ASSERT_EQ(banner_networks(ads.stage()), Names{"Admob"}) << "facebook failed, Admob took over";

  // The next menu visit: facebook fills now, while the Admob fallback is still up.
  ads.fill(FACEBOOK, true, 0.2f);
  m.ShowBanner(0.5f);
  for (int frame = 0; frame < 120; ++frame) {
    ads.w.step();
    ASSERT_LE(ads.stage().banners().size(), 1u) << "two banners at frame " << frame;
  }
  EXPECT_EQ(banner_networks(ads.stage()), Names{"facebook"});
  EXPECT_FALSE(AdsManager::admob_BannerView->on_screen());

  // And the Unity banner coming up over a standing one takes its place too.
  m.AdmobBannerLoaded = m.FaceBookBannerLoaded = false;
  m.start_sequence(m.Show_Unity_BannerWhenReady());
  ads.w.run_for(1);
  EXPECT_EQ(banner_networks(ads.stage()), Names{"Unity"});
}

TEST(UnityBanner, OfflineEveryMenuVisitSharesOneReadinessPoll) {
  AdsWorld ads;
  ads.fill(EVERY_NETWORK, false, 0.2f);  // offline: nothing ever fills
  SceneOptions o;
  o.settings["sceneLoadDelayTime"] = 100;
  o.unity_listener = false;
  AdsManager& m = ads.start(o);
  for (int visit = 0; visit < 20; ++visit) {
    m.ShowBanner(0.5f);  // facebook fails, then Admob, which hands over to the Unity poll
    ads.w.run_for(1.5f);
  }
  const int before = ads.unity().record().count("is_ready");
  ads.w.run_for(5);
  const int asks = ads.unity().record().count("is_ready") - before;
  EXPECT_GE(asks, 9) << "the poll still runs";
  EXPECT_LE(asks, 11) << "one poll asks twice a second";

  // Once the placement is there the one poll shows the banner, and a later failure may poll again.
  ads.fill(UNITY, true, 0.2f);
  ads.unity().initialize("", false);
  ads.w.run_for(1);
  EXPECT_EQ(banner_networks(ads.stage()), Names{"Unity"});
  m.HideBanner();
  m.ShowBanner(0.5f);
  ads.w.run_for(2);
  EXPECT_EQ(banner_networks(ads.stage()), Names{"Unity"}) << "a new poll after the first ended";
}

}  // namespace
}  // namespace wh::test
