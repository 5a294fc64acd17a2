// The log switch: with `debugLogEnable` off a whole session of ads writes
// nothing but the lines of the manager's property; with it on the same
// session writes the manager's lines. Calls answer at a later frame, never
// inside the call that caused them.
#include <gtest/gtest.h>

#include "ads/ads_buttoncalling.hpp"
#include "ads_test_support.hpp"

namespace wh::test {
namespace {

// One scripted session is played twice, with logging off and on, and the captured lines are sorted
// by this exact comparison with the two texts of the manager's property. A second group of tests
// makes single calls and looks for their answer twice, at once and two frames later. Both groups
// depend on the world being stepped by hand: nothing is answered until a test runs frames.
bool instance_line(const std::string& text) {
  return text == "instance created********" || text == "instance not created********";
}

// Start-up, consent, the first banner, every show and check, a full-screen ad
// closed, listener events: all the manager's paths that log.
void run_session(AdsWorld& ads, bool logging) {
  ads.fill(EVERY_NETWORK, true, 0.2f);
  SceneOptions o;
  o.settings["debugLogEnable"] = logging;
  o.settings["RewardedVideoActive"] = true;
  o.settings["sceneLoadDelayTime"] = 100;
  AdsManager& m = ads.start(o);
  m.SetGDPRActivation(true);
  ads.w.run_for(1);
  m.ShowBanner(0.1f);
  m.HideBanner();
  m.RequestBanner_Admob();
  ads.w.run_for(0.5f);
  m.CheckRewardedVideoIsAvailable();
  m.Show_Priority_InterStitialAd(AdNetworkPriorities::Admob);
  // Long enough for the close button, which comes after 2 seconds. The result of the press is not
  // checked here; a press that came too early would show up as a missing "HandleAdClosed" line in
  // the test with logging on.
  ads.w.run_for(2.1f);
  ads.stage().press_close();
  ads.w.run_for(0.5f);
  m.ShowRewardedVideo();
  // A rewarded video has to run longer than an interstitial before it is closed, hence 5.1 seconds
  // instead of 2.1.
  ads.w.run_for(5.1f);
  ads.stage().press_close();
  ads.w.run_for(0.5f);
  // Destroying is a sequence that may spread over several frames, so the session runs on for half
  // a second before the log is read.
  m.start_sequence(m.DestroyAllAds());
  ads.w.run_for(0.5f);
}

TEST(LogSwitch, OffWritesOnlyTheInstanceLines) {
  AdsWorld ads;
  run_session(ads, false);
  // Counted because the loop alone would also pass on an empty log.
  int instance_lines = 0;
  for (const LogLine& l : Log::captured()) {
    EXPECT_TRUE(instance_line(l.text)) << "written with logging off: " << l.text;
    instance_lines += instance_line(l.text);
  }
  EXPECT_GT(instance_lines, 0) << "the listeners reached the manager through its property";
}

// Each text is looked for anywhere in the log, so the order is not tested. A missing line points
// to the step of the session that did not happen.
TEST(LogSwitch, OnWritesTheManagersLines) {
  AdsWorld ads;
  run_session(ads, true);
  for (const char* line :
       {"Adsmanager Awaked", "Adsmanager Enabled", "Adsmanager Started",
        "Initialization of All ads", "InitializeBanner At Adsmanager", "Banner loaded.",
        "ShowBanner At Adsmanager", "HideBanner At Adsmanager", "HandleAdLoaded event received",
        "ShowInterstitial_Admob At Adsmanager", "HandleAdClosed event received",
        "ShowRewardedVideo At Adsmanager", "Show_FB_RewardedVideo At Adsmanager",
        "Rewarded video ad did close.", "destroy admob banner", "destroy admob interstitial",
        "destroy FB Banner"})
    EXPECT_TRUE(Log::contains(line)) << line;
}

// The scene has no manager, so the panel's first use makes one and writes the "created" line. The
// two later uses find it and write the "not created" line, which gives counts of 1 and 2.
TEST(LogSwitch, TheInstanceLinesAreWrittenOnEveryUse) {
  AdsWorld ads;
  ads.w.load(R"({"objects": [{"name": "Panel", "components": [{"type": "AdsButtoncalling"}]}]})");
  AdsButtoncalling* panel = ads.w.get("Panel")->get_component<AdsButtoncalling>();
  panel->HideBanner();
  EXPECT_EQ(Log::count("instance created********"), 1);
  panel->HideBanner();
  panel->OnAdmobToggle();
  EXPECT_EQ(Log::count("instance not created********"), 2);
  // A manager made on demand starts with logging off, so hiding the banner twice leaves no line of
  // its own.
  EXPECT_FALSE(Log::contains("HideBanner At Adsmanager"));
}

// ---- delivery --------------------------------------------------------------------

struct DeliveryCase {
  const char* name;
  // A set of network bits that have ads to give; 0 leaves them all empty, for the cases that need
  // a failed show.
  unsigned filled;
  std::function<void(AdsManager&)> call;
  // Must be false straight after the call and true two frames later, so it has to test something
  // that the answer alone changes.
  std::function<bool(AdsWorld&, AdsManager&)> answered;
};

// Looks through all the words sent since the world was made, so a case using it needs a word that
// start-up does not send.
bool sent(AdsWorld& ads, const char* word) {
  const auto& words = ads.applovin().events_sent();
  return std::find(words.begin(), words.end(), word) != words.end();
}

TEST(Delivery, NoCallbackRunsInsideTheCallThatCausedIt) {
  const DeliveryCase cases[] = {
      {"facebook interstitial load", EVERY_NETWORK, [](AdsManager& m) { m.LoadInterstitial_FB(); },
       [](AdsWorld&, AdsManager& m) { return m.isLoaded_Interstitial_FB; }},
      {"facebook banner load", EVERY_NETWORK, [](AdsManager& m) { m.LoadBanner_FB(); },
       [](AdsWorld&, AdsManager& m) { return m.FaceBookBannerLoaded; }},
      {"Admob banner load", EVERY_NETWORK, [](AdsManager& m) { m.RequestBanner_Admob(); },
       [](AdsWorld&, AdsManager& m) { return m.AdmobBannerLoaded; }},
      {"native ad load", EVERY_NETWORK, [](AdsManager& m) { m.RequestNativeAd(); },
       [](AdsWorld&, AdsManager& m) { return m.adNative != nullptr; }},
      {"Unity show without an ad", 0,
       [](AdsManager& m) {
         // A failed show is recognised by the clearing of this mark, so it must be set first.
         m.UnityBannerLoaded = true;
         m.ShowUnity_RewardAd();
       },
       [](AdsWorld&, AdsManager& m) { return !m.UnityBannerLoaded; }},
      {"applovin show without an ad", 0, [](AdsManager& m) { m.ShowApplovinRewardedVideo(); },
       [](AdsWorld& ads, AdsManager&) { return sent(ads, "DISPLAYREWARDEDFAILED"); }},
  };
  for (const DeliveryCase& c : cases) {
    AdsWorld ads;
    // First every network is emptied, then the ones the case names are filled again.
    ads.fill(EVERY_NETWORK, false, 0);
    ads.fill(c.filled, true, 0);  // answers as soon as a frame allows
    SceneOptions o;
    o.settings = disabled_networks(0);
    AdsManager& m = ads.start(o);
    ads.w.step(3);  // the start-up's own answers are in
    // Start-up loads may have set these already, and then the case would look answered before its
    // own answer came.
    m.isLoaded_Interstitial_FB = m.FaceBookBannerLoaded = m.AdmobBannerLoaded = false;
    m.adNative.reset();
    c.call(m);
    // No frame has run since the call, so a true answer here means that the callback ran inside
    // it.
    EXPECT_FALSE(c.answered(ads, m)) << c.name << ": answered inside the call";
    ads.w.step(2);
    EXPECT_TRUE(c.answered(ads, m)) << c.name << ": not answered at the following frames";
  }
}

}  // namespace
}  // namespace wh::test
