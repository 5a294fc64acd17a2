// The networks' listeners: Unity's fixed placement names and its failed
// result, applovin's event words, and Admob's handlers with their uses of
// the manager's property.
#include <gtest/gtest.h>

#include "ads/admob_event.hpp"
#include "ads/applovin_custom_events.hpp"
#include "ads/chartboost_event.hpp"
#include "ads/unity_ads_event_listener.hpp"
#include "ads_test_support.hpp"

namespace wh::test {
namespace {

// These tests drive the listeners in two ways: they call handlers directly with chosen arguments,
// or they let simulated networks fill, show and close ads while frames are stepped. A test builds
// its own AdsWorld, puts up a scene and then reads back the manager's flags, the captured log
// lines and the recorded SDK calls. Start-up already logs and calls the SDKs, so checks of one
// call clear the log and note the counts just before it, then compare the difference.
UnityAdsEventListener& unity_listener(AdsWorld& ads) {
  return *ads.w.get("UnityAdsEventListener")->get_component<UnityAdsEventListener>();
}

// Names match whole and with their case: "Banner" marks the banner, while "banner" and "TopBanner"
// neither mark it nor write a ready line.
TEST(UnityListener, ComparesPlacementsWithItsFixedNames) {
  AdsWorld ads;
  SceneOptions o;
  o.settings["debugLogEnable"] = true;
  AdsManager& m = ads.start(o);
  UnityAdsEventListener& l = unity_listener(ads);
  struct Case {
    const char* id;
    const char* line;  // written for that id, or null
    bool marks_banner;
  };
  const Case cases[] = {{"rewardedVideo", "Unity rewarded video is ready", false},
                        {"Banner", "Unity Banner Ad is ready", true},
                        {"video", "Unity video Ad is ready", false},
                        {"banner", nullptr, false},
                        {"TopBanner", nullptr, false}};
  for (const Case& c : cases) {
    Log::clear_capture();
    // The "Banner" case leaves this flag true, and without the reset the "video" case after it
    // would fail.
    m.UnityBannerLoaded = false;
    l.on_unity_ads_ready(c.id);
    EXPECT_EQ(m.UnityBannerLoaded, c.marks_banner) << c.id;
    // Counting all ready lines shows that a known name writes exactly one and an unknown name
    // none; the text check below would not notice a second line.
    EXPECT_EQ(AdsWorld::lines("is ready").size(), c.line ? 1u : 0u) << c.id;
    if (c.line) {
      EXPECT_TRUE(Log::contains(c.line)) << c.id;
    }
  }
}

// The flag and the SDK's readiness are separate facts. With the placement called "TopBanner" the
// SDK reports it ready, the flag stays false, and the show sequence still puts the banner up, so
// that sequence must not come to depend on the flag.
TEST(UnityListener, AnotherBannerPlacementNameNeverMarksTheBanner) {
  AdsWorld ads;
  ads.stage().profile().unity_placements = {"TopBanner", "video", "rewardedVideo"};
  ads.fill(EVERY_NETWORK, true, 0.2f);
  SceneOptions o;
  // The manager has to ask for the same name that the simulated service was given above, or no
  // placement would be ready to show.
  o.settings["Unity_Android_Banner_PlacementId"] = "TopBanner";
  AdsManager& m = ads.start(o);
  ads.w.run_for(1);
  // This guards the next check: a placement that had not filled would leave the flag false as
  // well.
  ASSERT_TRUE(ads.unity().is_ready("TopBanner"));
  EXPECT_FALSE(m.UnityBannerLoaded);
  m.start_sequence(m.Show_Unity_BannerWhenReady());
  ads.w.step(2);
  ASSERT_EQ(ads.stage().banners().size(), 1u) << "so its banner shows";
  EXPECT_EQ(ads.stage().banners()[0].network, AdNetwork::Unity);
}

// The reload does not depend on how the video ended, but the banner mark does: of the results
// tried here, Failed alone clears it.
TEST(UnityListener, EveryResultPreparesThePlacementsAgainAndAFailureClearsTheBannerMark) {
  AdsWorld ads;
  SceneOptions o;
  o.settings["debugLogEnable"] = true;
  AdsManager& m = ads.start(o);
  UnityAdsEventListener& l = unity_listener(ads);
  struct Case {
    UnityShowResult result;
    const char* line;
    bool banner_mark_after;
  };
  // The cast value 7 stands for a result outside the three named ones. No text is checked for it,
  // but it must still cause one initialize call and leave the mark as it was.
  const Case cases[] = {
      {UnityShowResult::Skipped, "Skipped unity ad : video with result : Skipped", true},
      {UnityShowResult::Finished, "Finished unity ad : video with result : Finished", true},
      {UnityShowResult::Failed, "The ad did not finish due to an error.", false},
      {UnityShowResult(7), nullptr, true},
  };
  for (const Case& c : cases) {
    Log::clear_capture();
    // Set again for each case, because the Failed case clears it and the value 7 that follows
    // expects to find it still true.
    m.UnityBannerLoaded = true;
    // Start-up has initialized Unity already, so only the increase by one says anything about this
    // call.
    const int inits = ads.unity().record().count("initialize");
    l.on_unity_ads_did_finish("video", c.result);
    EXPECT_EQ(m.UnityBannerLoaded, c.banner_mark_after) << int(c.result);
    EXPECT_EQ(ads.unity().record().count("initialize"), inits + 1) << int(c.result);
    if (c.line) {
      EXPECT_TRUE(Log::contains(c.line)) << c.line;
    }
  }
  // Failed is raised once more because the loop looked for its text at no particular level; here
  // it has to be a warning.
  Log::clear_capture();
  l.on_unity_ads_did_finish("video", UnityShowResult::Failed);
  EXPECT_TRUE(Log::contains(LogLevel::Warning, "The ad did not finish due to an error."));
  l.on_unity_ads_did_error("No fill");
  l.on_unity_ads_did_start("video");
  EXPECT_TRUE(Log::contains("OnUnityAdsDidError : No fill"));
  EXPECT_TRUE(Log::contains("OnUnityAdsDidStart : video"));
}

// The same clearing as above, but reached through a real show: the fill sets the mark, the refused
// show reports back, and the listener clears it.
TEST(UnityListener, AVideoThatFailsToShowClearsTheBannerMark) {
  AdsWorld ads;
  ads.fill(EVERY_NETWORK, true, 0.2f);
  AdsManager& m = ads.start();
  ads.w.run_for(0.5f);
  ASSERT_TRUE(m.UnityBannerLoaded) << "the listener saw the Banner placement ready";
  // Switched on only after the ads are ready, so the load succeeds and the show is what fails.
  ads.stage().profile().of(AdNetwork::Unity).fail_show = true;
  m.ShowUnityAd();
  ads.w.step(2);
  EXPECT_FALSE(m.UnityBannerLoaded);
}

// One event string and its full effect. The lines are those expected with logging on, in order;
// the two counts are increases over what start-up had already asked for, and they hold with
// logging off too.
struct ApplovinCase {
  const char* event;
  std::vector<std::string> lines;
  int interstitial_preloads;  // asked of the SDK by the listener
  int rewarded_loads;
};

// GoogleTest finds this overload through the type's namespace and uses it when it prints a
// parameter. The quotes keep the empty event and the one with a trailing space readable.
void PrintTo(const ApplovinCase& c, std::ostream* os) {
  *os << "\"" << c.event << "\"";
}

class ApplovinWords : public ::testing::TestWithParam<ApplovinCase> {};

std::vector<std::string> applovin_lines() {
  return AdsWorld::lines("Applovin ");
}

// Each event runs once with logging off and once with it on, in a new world each time. The switch
// may silence the lines but must not change which ads are loaded again.
TEST_P(ApplovinWords, MatchTheirTests) {
  const ApplovinCase& c = GetParam();
  for (bool logging : {false, true}) {
    AdsWorld ads;
    SceneOptions o;
    o.settings["debugLogEnable"] = logging;
    ads.start(o);
    ApplovinCustomEvents* l =
        ads.w.get("ApplovinCustomEvents")->get_component<ApplovinCustomEvents>();
    Log::clear_capture();
    const int preloads = ads.applovin().record().count("preload_interstitial");
    const int loads = ads.applovin().record().count("load_rewarded_interstitial");
    l->call("onAppLovinEventReceived", std::string(c.event));
    // The whole list is compared, so an extra or misplaced line fails as well as a missing one.
    EXPECT_EQ(applovin_lines(), logging ? c.lines : std::vector<std::string>{}) << c.event;
    EXPECT_EQ(ads.applovin().record().count("preload_interstitial"),
              preloads + c.interstitial_preloads)
        << c.event << (logging ? " with logging" : " without logging");
    EXPECT_EQ(ads.applovin().record().count("load_rewarded_interstitial"), loads + c.rewarded_loads)
        << c.event;
  }
}

// The cases pin down two kinds of match. "xHIDDENINTERy" still counts as hidden, so that word is
// looked for anywhere in the event, while "LOADINTERFAILED " with a space matches nothing, so that
// one must be equal. Interstitial and rewarded words are tested apart: "HIDDENINTER
// HIDDENREWARDED" causes one load of each. Among the interstitial words the first match ends the
// search, so "DISPLAYEDINTER HIDDENINTER" writes the shown line and preloads nothing.
INSTANTIATE_TEST_SUITE_P(
    Events, ApplovinWords,
    ::testing::Values(
        ApplovinCase{"HIDDENINTER", {"Applovin interstitial was closed"}, 1, 0},
        ApplovinCase{"xHIDDENINTERy", {"Applovin interstitial was closed"}, 1, 0},
        ApplovinCase{"DISPLAYEDINTER", {"Applovin interstitial is shown now"}, 0, 0},
        ApplovinCase{"LOADEDINTER", {"Applovin interstitial ad was successfully loaded."}, 0, 0},
        ApplovinCase{"LOADINTERFAILED", {"Applovin interstitial ad failed to load."}, 0, 0},
        ApplovinCase{"LOADINTERFAILED ", {}, 0, 0}, ApplovinCase{"xLOADINTERFAILED", {}, 0, 0},
        ApplovinCase{"loadinterfailed", {}, 0, 0},
        ApplovinCase{"REWARDAPPROVEDINFO|10|coins", {"Applovin Rewarded ad display"}, 0, 0},
        ApplovinCase{"LOADEDREWARDED", {"Applovin rewarded video was successfully loaded."}, 0, 0},
        ApplovinCase{"LOADREWARDEDFAILED", {"Applovin rewarded video failed to load."}, 0, 0},
        ApplovinCase{"HIDDENREWARDED", {"Applovin rewarded video was closed"}, 0, 1},
        ApplovinCase{"HIDDENINTER HIDDENREWARDED",
                     {"Applovin interstitial was closed", "Applovin rewarded video was closed"},
                     1,
                     1},
        ApplovinCase{"DISPLAYEDINTER HIDDENINTER", {"Applovin interstitial is shown now"}, 0, 0},
        ApplovinCase{"USERCLOSEDEARLY", {}, 0, 0}, ApplovinCase{"", {}, 0, 0}));

// Here the events come from the simulated kit rather than from a direct call, so the test also
// covers their way to the listener.
TEST(ApplovinListener, TheKitsEventsReachItByObjectName) {
  AdsWorld ads;
  ads.fill(EVERY_NETWORK, true, 0.2f);
  SceneOptions o;
  o.settings["debugLogEnable"] = true;
  AdsManager& m = ads.start(o);
  ads.w.run_for(0.5f);
  EXPECT_TRUE(Log::contains("Applovin interstitial ad was successfully loaded."));
  m.ShowAppLovin();
  // The close button appears after 2 seconds, so the press below needs a wait slightly longer than
  // that.
  ads.w.run_for(2.1f);
  // Taken after the show, so that the one extra preload can only come from the close.
  const int preloads = ads.applovin().record().count("preload_interstitial");
  ASSERT_TRUE(ads.stage().press_close());
  ads.w.step(2);
  EXPECT_TRUE(Log::contains("Applovin interstitial was closed"));
  EXPECT_EQ(ads.applovin().record().count("preload_interstitial"), preloads + 1);
  EXPECT_FALSE(Log::contains(LogLevel::Warning, "applovin kit"));
}

// Reaching the manager through its property writes a line whatever the log switch says. That line
// is therefore the trace that a handler used the property, even when it had nothing else to do.
TEST(AdmobListener, EveryEventUsesTheManagerPropertyEvenWithLoggingOff) {
  AdsWorld ads;
  AdsManager& m = ads.start();
  AdmobEvent& e = *AdmobEvent::instance;
  using Handler = std::function<void()>;
  const std::pair<const char*, Handler> events[] = {
      {"banner loaded", [&] { e.HandleOnAdLoaded(); }},
      {"banner failed", [&] { e.HandleOnAdFailedToLoad("No fill"); }},
      {"banner opened", [&] { e.HandleOnAdOpened(); }},
      {"banner closed", [&] { e.HandleOnAdClosed(); }},
      {"banner left", [&] { e.HandleOnAdLeavingApplication(); }},
      {"interstitial loaded", [&] { e.HandleInterstitialLoaded(); }},
      {"interstitial failed", [&] { e.HandleInterstitialFailedToLoad("No fill"); }},
      {"interstitial opened", [&] { e.HandleInterstitialOpened(); }},
      {"interstitial closed", [&] { e.HandleInterstitialClosed(); }},
      {"interstitial left", [&] { e.HandleInterstitialLeftApplication(); }},
      {"rewarded loaded", [&] { e.HandleRewardedAdLoaded(); }},
      {"rewarded failed", [&] { e.HandleRewardedAdFailedToLoad("No fill"); }},
      {"rewarded opening", [&] { e.HandleRewardedAdOpening(); }},
      {"rewarded failed to show", [&] { e.HandleRewardedAdFailedToShow("busy"); }},
      {"rewarded earned", [&] { e.HandleUserEarnedReward("coins", 10); }},
      {"rewarded closed", [&] { e.HandleRewardedAdClosed(); }},
  };
  for (const auto& [name, raise] : events) {
    Log::clear_capture();
    raise();
    // At least one, since a handler may read the property more than once; the next check then
    // requires that the log holds no other line.
    EXPECT_GE(Log::count("instance not created********"), 1) << name;
    EXPECT_EQ(Log::captured().size(), size_t(Log::count("instance not created********")))
        << name << ": nothing else with logging off";
  }
  // The switch is flipped on the running manager, and the handlers obey it from their next call
  // on.
  m.debugLogEnable = true;
  Log::clear_capture();
  e.HandleUserEarnedReward("coins", 10);
  e.HandleOnAdFailedToLoad("No fill");
  EXPECT_TRUE(Log::contains("HandleRewardedAdRewarded event received for 10 coins"));
  EXPECT_TRUE(Log::contains("HandleFailedToReceiveAd event received with message: No fill"));
}

// A new request must give the new view one subscription of its own: zero would lose its events,
// two would handle each of them twice.
TEST(AdmobListener, SubscribesToEachNewAdAndKeepsTheBannerFlag) {
  AdsWorld ads;
  ads.fill(EVERY_NETWORK, true, 0.2f);
  AdsManager& m = ads.start();
  m.RequestBanner_Admob();
  EXPECT_EQ(AdsManager::admob_BannerView->on_ad_loaded.subscribers(), 1u);
  EXPECT_EQ(AdsManager::admob_Interstitial->on_ad_closed.subscribers(), 1u);
  ads.w.run_for(0.5f);
  EXPECT_TRUE(m.AdmobBannerLoaded);
  EXPECT_EQ(ChartboostEvent::instance,
            ads.w.get("ChartboostEvent")->get_component<ChartboostEvent>());
}

// The instance follows the newest listener and goes back when that one is destroyed: first, then
// the second, then first again. Otherwise the pointer would be left on a destroyed component.
TEST(AdmobListener, ASecondListenerGoingAwayHandsTheInstanceBack) {
  AdsWorld ads;
  const char* scene = R"({"objects": [{"name": "Ads", "components": [{"type": "AdmobEvent"}]}]})";
  ads.w.load(scene);
  AdmobEvent* first = AdmobEvent::instance;
  ASSERT_NE(first, nullptr);
  Object* other = ads.w->create_object("Other");
  other->add_component<AdmobEvent>();
  EXPECT_NE(AdmobEvent::instance, first) << "the one made last";
  ads.w->destroy(other);
  ads.w.step(1);
  EXPECT_EQ(AdmobEvent::instance, first);
}

}  // namespace
}  // namespace wh::test
