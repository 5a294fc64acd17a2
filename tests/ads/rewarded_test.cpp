// Rewarded videos: the availability test and the show take the four networks
// in different orders; a miss everywhere starts loading everywhere.
#include <gtest/gtest.h>

#include "ads_test_support.hpp"

namespace wh::test {
namespace {

// The order in which networks are asked is read from the log: each check writes its own line, and
// these four texts are picked out in the order they were written. The tests therefore need logging
// on before the checks run. Which networks fill is decided before start-up, where rewarded videos
// are preloaded on request, and the outcome is read from the manager's flags, the overlay's
// network and the recorded SDK calls.
constexpr const char* CHECK_APPLOVIN = "Check_ApplovinRewardedVideo At Adsmanager";
constexpr const char* CHECK_ADMOB = "Check_ShowAdmob_RewardAd At Adsmanager";
constexpr const char* CHECK_UNITY = "Check_Unity_RewardAd At Adsmanager";
constexpr const char* CHECK_FB = "Check_FB_RewardedVideo At Adsmanager";

// Lines are compared whole and kept in log order, so a network that is asked twice also appears
// twice.
std::vector<std::string> check_lines() {
  std::vector<std::string> out;
  for (const LogLine& l : Log::captured())
    for (const char* s : {CHECK_APPLOVIN, CHECK_ADMOB, CHECK_UNITY, CHECK_FB})
      if (l.text == s) out.push_back(l.text);
  return out;
}

// What each of the two searches should do for a given set of ready networks. Both stop at the
// first network that has a video, so a list of checks ends with the one that was found, or holds
// all four when there is none.
struct RewardedCase {
  const char* name;
  unsigned ready;  // networks with a rewarded video loaded
  bool available;
  std::vector<std::string> availability_checks;
  std::vector<std::string> show_checks;
  const char* shown;
};

void PrintTo(const RewardedCase& c, std::ostream* os) {
  *os << c.name;
}

class RewardedOrders : public ::testing::TestWithParam<RewardedCase> {};

// Rewarded videos preloaded at start-up; `ready` decides which of them fill.
AdsManager& start_with_rewarded(AdsWorld& ads, unsigned ready) {
  // All networks are emptied first, so that only those in the set answer with a video; the half
  // second run below outlasts the 0.2 second delay.
  ads.fill(EVERY_NETWORK, false, 0.2f);
  ads.fill(ready, true, 0.2f);
  SceneOptions o;
  o.settings["RewardedVideoActive"] = true;
  o.settings["debugLogEnable"] = true;
  AdsManager& m = ads.start(o);
  ads.w.run_for(0.5f);
  return m;
}

TEST_P(RewardedOrders, AvailabilityAndShowTestTheNetworksInTheirOwnOrders) {
  const RewardedCase& c = GetParam();
  AdsWorld ads;
  AdsManager& m = start_with_rewarded(ads, c.ready);
  Log::clear_capture();
  EXPECT_EQ(m.CheckRewardedVideoIsAvailable(), c.available);
  EXPECT_EQ(check_lines(), c.availability_checks);
  // Cleared between the two calls, or the checks of the first would be counted as part of the
  // show.
  Log::clear_capture();
  m.ShowRewardedVideo();
  EXPECT_EQ(check_lines(), c.show_checks);
  EXPECT_EQ(ads.overlay_network(), c.shown);
}

// Availability asks applovin, Admob, Unity, facebook; the show asks facebook, applovin, Admob,
// Unity. With facebook and Admob ready the first search stops at Admob after two checks, while the
// show finds facebook at once and plays that, so the network that made a video available need not
// be the one shown.
INSTANTIATE_TEST_SUITE_P(
    Rewarded, RewardedOrders,
    ::testing::Values(
        RewardedCase{"FacebookAndAdmobReady",
                     FACEBOOK | ADMOB,
                     true,
                     {CHECK_APPLOVIN, CHECK_ADMOB},
                     {CHECK_FB},
                     "facebook"},
        RewardedCase{"Everywhere", EVERY_NETWORK, true, {CHECK_APPLOVIN}, {CHECK_FB}, "facebook"},
        RewardedCase{"OnlyApplovin",
                     APPLOVIN,
                     true,
                     {CHECK_APPLOVIN},
                     {CHECK_FB, CHECK_APPLOVIN},
                     "applovin"},
        RewardedCase{"OnlyAdmob",
                     ADMOB,
                     true,
                     {CHECK_APPLOVIN, CHECK_ADMOB},
                     {CHECK_FB, CHECK_APPLOVIN, CHECK_ADMOB},
                     "Admob"},
        RewardedCase{"OnlyUnity",
                     UNITY,
                     true,
                     {CHECK_APPLOVIN, CHECK_ADMOB, CHECK_UNITY},
                     {CHECK_FB, CHECK_APPLOVIN, CHECK_ADMOB, CHECK_UNITY},
                     "Unity"},
        RewardedCase{"OnlyFacebook",
                     FACEBOOK,
                     true,
                     {CHECK_APPLOVIN, CHECK_ADMOB, CHECK_UNITY, CHECK_FB},
                     {CHECK_FB},
                     "facebook"},
        RewardedCase{"Nowhere",
                     0,
                     false,
                     {CHECK_APPLOVIN, CHECK_ADMOB, CHECK_UNITY, CHECK_FB},
                     {CHECK_FB, CHECK_APPLOVIN, CHECK_ADMOB, CHECK_UNITY},
                     "none"}),
    [](const auto& info) { return std::string(info.param.name); });

// The availability test is not a plain query: when it finds nothing it asks all four networks for
// a video before it returns false.
TEST(Rewarded, NoneAnywhereStartsLoadingOnAllFour) {
  AdsWorld ads;
  AdsManager& m = start_with_rewarded(ads, 0);
  // The preload at start-up has already made such calls, so each network is checked for exactly
  // one more.
  const int applovin = ads.applovin().record().count("load_rewarded_interstitial");
  const int admob = ads.admob().record().count("RewardedAd.create");
  const int unity = ads.unity().record().count("initialize");
  const int facebook = ads.facebook().record().count("RewardedVideoAd.create");
  EXPECT_FALSE(m.CheckRewardedVideoIsAvailable());
  EXPECT_EQ(ads.applovin().record().count("load_rewarded_interstitial"), applovin + 1);
  EXPECT_EQ(ads.admob().record().count("RewardedAd.create"), admob + 1);
  EXPECT_EQ(ads.unity().record().count("initialize"), unity + 1);
  EXPECT_EQ(ads.facebook().record().count("RewardedVideoAd.create"), facebook + 1);
  EXPECT_EQ(ads.admob().record().last("RewardedAd.load_ad")->args, "unit=, npa=1");
}

// The networks have videos to give, but none was asked for, so Admob holds no ad object and the
// check must cope with null. The show call then displays nothing and only makes the request.
TEST(Rewarded, AdmobIsNotReadyWhenNoneWasEverRequested) {
  AdsWorld ads;
  ads.fill(EVERY_NETWORK, true, 0.2f);
  AdsManager& m = ads.start();  // rewarded videos are not preloaded by default
  ads.w.run_for(0.5f);
  EXPECT_EQ(AdsManager::admob_RewardAd, nullptr);
  EXPECT_FALSE(m.Check_Admob_RewardAd());
  m.ShowAdmob_RewardAd();
  EXPECT_EQ(ads.overlay_network(), "none");
  EXPECT_NE(AdsManager::admob_RewardAd, nullptr) << "a show without an ad requests one";
}

TEST(Rewarded, AClosedFacebookVideoIsReleasedAndNotReloaded) {
  AdsWorld ads;
  AdsManager& m = start_with_rewarded(ads, FACEBOOK);
  ASSERT_TRUE(m.isLoaded_RewardAd_FB);
  m.Show_FB_RewardedVideo();
  // Cleared by the show itself and not by the close, so a loaded video counts for one show.
  EXPECT_FALSE(m.isLoaded_RewardAd_FB);
  ASSERT_EQ(ads.overlay_network(), "facebook");
  // Taken after the show, so that a reload caused by the close would be seen as an increase.
  const int loads = ads.facebook().record().count("RewardedVideoAd.create");
  ads.w.run_for(5.1f);  // watched to the end
  ASSERT_TRUE(ads.stage().press_close());
  ads.w.step(2);
  EXPECT_TRUE(m.didClose_Reward);
  // The manager keeps its pointer after the close, so a pointer that is not null does not mean a
  // usable video.
  EXPECT_TRUE(AdsManager::rewardedVideoAd_FB->disposed());
  EXPECT_EQ(ads.facebook().record().count("RewardedVideoAd.create"), loads);
  EXPECT_EQ(AdsWorld::lines("Rewarded video ad validated by server").size(), 1u);
  // A reload would have been answered after 0.2 seconds, so a flag that is still false after a
  // full second confirms that there was none.
  ads.w.run_for(1);
  EXPECT_FALSE(m.isLoaded_RewardAd_FB);
  m.Show_FB_RewardedVideo();
  EXPECT_EQ(AdsWorld::lines("Ad not loaded. Click load to request an ad.").size(), 1u);
}

}  // namespace
}  // namespace wh::test
