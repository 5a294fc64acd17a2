// The interstitial chains: each network's show hands over to the next one when
// it has nothing ready, stops at the first network that shows, and stops at a
// disabled network without trying the ones behind it.
#include <gtest/gtest.h>

#include "ads_test_support.hpp"

namespace wh::test {
namespace {

// Asks the manager for an interstitial and checks which networks it tries, in what order, and
// whose ad ends up on screen. The parameterised tests read the tries from the captured log by
// these exact texts, so a changed log text in the manager breaks them. With nothing loaded, Admob
// hands over to applovin and then facebook, while chartboost hands over to Unity and then
// facebook. The single tests below count the kits' calls instead, to check what is loaded again
// after a miss, a show or a close.
constexpr const char* ADMOB_LINE = "ShowInterstitial_Admob At Adsmanager";
constexpr const char* APPLOVIN_LINE = "ShowAppLovin Interstitial At Adsmanager";
constexpr const char* CHARTBOOST_LINE = "ShowChartBoost At Adsmanager";
constexpr const char* UNITY_LINE = "Show Unity Ad At Adsmanager";
constexpr const char* FACEBOOK_LINE = "ShowInterstitial_FB At Adsmanager";

// The show lines of a chain, in the order written.
std::vector<std::string> chain_lines() {
  std::vector<std::string> out;
  // Whole lines are compared and the log order is kept, so a network tried twice appears twice and
  // fails the comparison.
  for (const LogLine& l : Log::captured())
    for (const char* s : {ADMOB_LINE, APPLOVIN_LINE, CHARTBOOST_LINE, UNITY_LINE, FACEBOOK_LINE})
      if (l.text == s) out.push_back(l.text);
  return out;
}

// One request: the network it starts at, the state of the networks, and the expected result. A
// network left out of both masks is enabled but has no ad, which is a miss and hands over; a
// disabled one ends the chain.
struct ChainCase {
  const char* name;
  AdNetworkPriorities start;
  unsigned disabled;  // networks switched off
  unsigned filled;    // networks whose ads load
  std::vector<std::string> tried;
  const char* shown;  // network of the full-screen ad put up, or "none"
};

void PrintTo(const ChainCase& c, std::ostream* os) {
  *os << c.name;
}

class InterstitialChains : public ::testing::TestWithParam<ChainCase> {};

TEST_P(InterstitialChains, TryTheirNetworksInOrder) {
  const ChainCase& c = GetParam();
  AdsWorld ads;
  // The order matters: first no network fills, then those in c.filled are switched over. With a
  // mask of 0 the second call changes nothing.
  ads.fill(EVERY_NETWORK, false, 0.2f);
  ads.fill(c.filled, true, 0.2f);
  SceneOptions o;
  o.settings = disabled_networks(c.disabled);
  // The show lines are read from the log, so the manager's debug logging has to be on.
  o.settings["debugLogEnable"] = true;
  AdsManager& m = ads.start(o);
  ads.w.run_for(0.5f);  // every first load has filled or failed by now
  // Drops the lines written during start, so that chain_lines sees this one request.
  Log::clear_capture();
  m.Show_Priority_InterStitialAd(c.start);
  EXPECT_EQ(chain_lines(), c.tried);
  EXPECT_EQ(ads.overlay_network(), c.shown);
}

using P = AdNetworkPriorities;
// With no ad ready, each chain runs to its end. Starting at Admob goes past chartboost and Unity,
// which belong to the other chain, and all five starts finish at facebook.
INSTANTIATE_TEST_SUITE_P(
    NothingLoaded, InterstitialChains,
    ::testing::Values(
        ChainCase{"Admob", P::Admob, 0, 0, {ADMOB_LINE, APPLOVIN_LINE, FACEBOOK_LINE}, "none"},
        ChainCase{"Unity", P::Unity, 0, 0, {UNITY_LINE, FACEBOOK_LINE}, "none"},
        ChainCase{"chartboost",
                  P::chartboost,
                  0,
                  0,
                  {CHARTBOOST_LINE, UNITY_LINE, FACEBOOK_LINE},
                  "none"},
        ChainCase{"facebook", P::facebook, 0, 0, {FACEBOOK_LINE}, "none"},
        ChainCase{"applovin", P::applovin, 0, 0, {APPLOVIN_LINE, FACEBOOK_LINE}, "none"}),
    [](const auto& info) { return std::string(info.param.name); });

// A disabled network writes no show line and passes nothing on. With Admob first and applovin off,
// the list ends after Admob although facebook is enabled. The last case has every network filled,
// so an ad was ready behind chartboost and still must not be reached.
INSTANTIATE_TEST_SUITE_P(
    DisabledNetworks, InterstitialChains,
    ::testing::Values(
        ChainCase{"AdmobOff", P::Admob, ADMOB, 0, {}, "none"},
        ChainCase{"AdmobThenApplovinOff", P::Admob, APPLOVIN, 0, {ADMOB_LINE}, "none"},
        ChainCase{"ApplovinOff", P::applovin, APPLOVIN, 0, {}, "none"},
        ChainCase{"ChartboostThenUnityOff", P::chartboost, UNITY, 0, {CHARTBOOST_LINE}, "none"},
        ChainCase{"UnityThenFacebookOff", P::Unity, FACEBOOK, 0, {UNITY_LINE}, "none"},
        ChainCase{"FacebookOff", P::facebook, FACEBOOK, 0, {}, "none"},
        ChainCase{
            "ChartboostOffStopsBeforeUnity", P::chartboost, CHARTBOOST, EVERY_NETWORK, {}, "none"}),
    [](const auto& info) { return std::string(info.param.name); });

// The networks behind the one that shows must not be tried even when they have ads. In
// AdmobMissesToApplovin facebook is loaded too, yet the list ends at applovin.
INSTANTIATE_TEST_SUITE_P(
    StopAtTheFirstAd, InterstitialChains,
    ::testing::Values(
        ChainCase{"Admob", P::Admob, 0, EVERY_NETWORK, {ADMOB_LINE}, "Admob"},
        ChainCase{"AdmobMissesToApplovin",
                  P::Admob,
                  0,
                  EVERY_NETWORK & ~ADMOB,
                  {ADMOB_LINE, APPLOVIN_LINE},
                  "applovin"},
        ChainCase{"AdmobReachesFacebook",
                  P::Admob,
                  0,
                  FACEBOOK,
                  {ADMOB_LINE, APPLOVIN_LINE, FACEBOOK_LINE},
                  "facebook"},
        ChainCase{"ChartboostMissesToUnity",
                  P::chartboost,
                  0,
                  UNITY,
                  {CHARTBOOST_LINE, UNITY_LINE},
                  "Unity"},
        ChainCase{"Chartboost", P::chartboost, 0, CHARTBOOST, {CHARTBOOST_LINE}, "chartboost"},
        ChainCase{"UnityMissesToFacebook",
                  P::Unity,
                  0,
                  FACEBOOK,
                  {UNITY_LINE, FACEBOOK_LINE},
                  "facebook"},
        ChainCase{"Applovin", P::applovin, 0, APPLOVIN, {APPLOVIN_LINE}, "applovin"}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(InterstitialChain, AMissLeavesEveryNetworkLoadingForTheNextRequest) {
  AdsWorld ads;
  ads.fill(EVERY_NETWORK, false, 0.2f);
  AdsManager& m = ads.start();
  ads.w.run_for(0.5f);
  // Start has already requested ads, so the counts are taken here and the checks below look at the
  // increase.
  const int admob_requests = ads.admob().record().count("InterstitialAd.create");
  const int fb_loads = ads.facebook().record().count("InterstitialAd.create");
  const int preloads = ads.applovin().record().count("preload_interstitial");
  m.Show_Priority_InterStitialAd(AdNetworkPriorities::Admob);
  EXPECT_EQ(ads.overlay_network(), "none");
  EXPECT_EQ(ads.admob().record().count("InterstitialAd.create"), admob_requests + 1)
      << "a fresh Admob interstitial after every try";
  EXPECT_EQ(ads.facebook().record().count("InterstitialAd.create"), fb_loads + 1);
  EXPECT_EQ(ads.applovin().record().count("preload_interstitial"), preloads + 1);
  const auto& calls = ads.applovin().record().calls();
  // calls.size() - 2 is unsigned and would wrap around with fewer than two calls, so the size is
  // asserted first.
  ASSERT_GE(calls.size(), 2u);
  EXPECT_EQ(calls[calls.size() - 2].name, "has_preloaded_interstitial");
  EXPECT_EQ(calls.back().name, "preload_interstitial") << "preloaded after facebook was tried";

  // With Admob switched off nothing is tried and nothing requested.
  m.Enable_AdmobAdNetwork = false;
  // The expected counts stay at the +1 of the first request, so this second one must have added
  // nothing.
  m.Show_Priority_InterStitialAd(AdNetworkPriorities::Admob);
  EXPECT_EQ(ads.admob().record().count("InterstitialAd.create"), admob_requests + 1);
  EXPECT_EQ(ads.facebook().record().count("InterstitialAd.create"), fb_loads + 1);
}

TEST(InterstitialChain, ChartboostCachesOneWhenItHasNone) {
  AdsWorld ads;
  ads.fill(EVERY_NETWORK, false, 0.2f);
  AdsManager& m = ads.start();
  ads.w.run_for(0.5f);
  // Counted after start, which caches a Chartboost ad itself. ShowChartBoost is called directly
  // and must add exactly one.
  const int caches = ads.chartboost().record().count("cache_interstitial");
  m.ShowChartBoost();
  EXPECT_EQ(ads.chartboost().record().count("cache_interstitial"), caches + 1);
  EXPECT_EQ(ads.unity().record().last("is_ready")->args, "placement=video")
      << "then Unity's interstitial video is asked for";
}

TEST(InterstitialChain, FacebookShowsItsLoadedAdOnceAndLoadsTheNextAfterClosing) {
  AdsWorld ads;
  ads.fill(EVERY_NETWORK, true, 0.2f);
  AdsManager& m = ads.start();
  ads.w.run_for(0.5f);
  ASSERT_TRUE(m.isLoaded_Interstitial_FB);
  m.Show_Priority_InterStitialAd(AdNetworkPriorities::facebook);
  EXPECT_EQ(ads.overlay_network(), "facebook");
  // The flag is cleared by the show itself and not by the close, so the same ad cannot be shown a
  // second time.
  EXPECT_FALSE(m.isLoaded_Interstitial_FB);
  // Counted after the first show. The request while the ad is still up makes it loads + 1, and the
  // close makes it loads + 2.
  const int loads = ads.facebook().record().count("InterstitialAd.create");
  m.Show_Priority_InterStitialAd(AdNetworkPriorities::facebook);
  EXPECT_EQ(ads.facebook().record().count("InterstitialAd.create"), loads + 1)
      << "the second call shows nothing and starts a new load";

  ads.w.run_for(2.1f);
  ASSERT_TRUE(ads.stage().press_close());
  // Steps two frames so that the close reaches the manager before its flag is read.
  ads.w.step(2);
  EXPECT_TRUE(m.didClose);
  EXPECT_EQ(ads.facebook().record().count("InterstitialAd.create"), loads + 2)
      << "closing loads the next one at once";
  // 0.3 seconds covers the 0.2-second load that the close started.
  ads.w.run_for(0.3f);
  EXPECT_TRUE(m.isLoaded_Interstitial_FB);
}

// Times from the start: the first ad is due at 1.0 seconds and the second, requested at 0.5, at
// 1.5. At 1.1 the first has filled but is no longer the current one, so its late result must not
// set the flag. Otherwise the manager would try to show an ad that is not there.
TEST(InterstitialChain, ALateLoadOfAReplacedFacebookAdDoesNotMarkTheNewOneLoaded) {
  AdsWorld ads;
  ads.fill(EVERY_NETWORK, false, 0.2f);
  ads.fill(FACEBOOK, true, 1.0f);
  AdsManager& m = ads.start();  // the first facebook interstitial is loading
  ads.w.run_for(0.5f);
  m.ShowInterstitial_FB();  // not loaded yet: a second one replaces it
  ads.w.run_for(0.6f);      // the first has loaded by now, the second not
  EXPECT_FALSE(m.isLoaded_Interstitial_FB);
  m.ShowInterstitial_FB();
  EXPECT_EQ(ads.overlay_network(), "none");
  // The show at 1.1 seconds found nothing loaded and so started another load, due at 2.1. Waiting
  // 1.1 seconds covers that full second of latency.
  ads.w.run_for(1.1f);
  EXPECT_TRUE(m.isLoaded_Interstitial_FB);
  m.ShowInterstitial_FB();
  EXPECT_EQ(ads.overlay_network(), "facebook");
}

}  // namespace
}  // namespace wh::test
