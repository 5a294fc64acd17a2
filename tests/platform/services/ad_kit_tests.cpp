// Behaviour the five simulated ad kits share: when callbacks arrive, fill
// rate, latency, failing shows and the full-screen overlay with its close rule.
#include <fmt/format.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <utility>

#include "ad_test_support.hpp"
#include "platform/core/component.hpp"
#include "platform/services/admob_kit.hpp"
#include "platform/services/applovin_kit.hpp"
#include "platform/services/chartboost_kit.hpp"
#include "platform/services/facebook_kit.hpp"
#include "support/test_world.hpp"
#include "test_components.hpp"

namespace wh::test {

namespace {

using Keep = std::shared_ptr<void>;
// Starts a load whose events go into `ev`; the result keeps the ad objects alive.
using StartLoad = std::function<Keep(World&, Events)>;

// This kit reports to an object found by name instead of through signals on an ad, so a
// WordCatcher on that object records the words. The name given to the kit must match the created
// object's. The result is null because there is no ad object for the caller to hold.
Keep listen_applovin(World& w, Events ev) {
  Object* o = w.create_object("ApplovinCustomEvents");
  o->add_component<WordCatcher>()->events = ev;
  w.system<ApplovinKit>().set_unity_ad_listener("ApplovinCustomEvents");
  return nullptr;
}

// A template, so that banner, interstitial and rewarded ads can share it through their equal
// signal names. The handlers copy the `ev` handle, not the list behind it, so they still write to
// the test's list after this function has returned.
template <class Ad>
void on_admob_load(Ad& ad, const Events& ev) {
  ad.on_ad_loaded.subscribe([ev] { ev->push_back("loaded"); });
  ad.on_ad_failed_to_load.subscribe([ev](const std::string& m) { ev->push_back("failed " + m); });
}

// Records the same words as the Admob helper although the signals are named differently, which
// lets both networks use the patterns "loaded" and "failed {}".
template <class Ad>
void on_facebook_load(Ad& ad, const Events& ev) {
  ad.on_did_load.subscribe([ev] { ev->push_back("loaded"); });
  ad.on_did_fail_with_error.subscribe([ev](const std::string& m) { ev->push_back("failed " + m); });
}

// One ad format and the way to start loading it. The tests compare only the first recorded event
// with `filled` or `unfilled`, so a kit that reports more afterwards, such as further placements,
// still passes.
struct LoadCase {
  const char* name;
  StartLoad start;
  std::string filled;  // first event of a filled load; "{}" is the error text below
  // A pattern without "{}" is for a kit whose failure word carries no error text, as with
  // LOADINTERFAILED.
  std::string unfilled;
};

// Built once and shared by the tests, which works because the lambdas capture nothing and receive
// their world and event list on each call. Order matters: the default-profile test picks entry 1,
// the Admob interstitial, by index.
const std::vector<LoadCase>& load_cases() {
  static const std::vector<LoadCase> cases = {
      {"Admob banner",
       [](World& w, Events ev) -> Keep {
         auto ad = w.system<AdmobKit>().create_banner_view("u", AdmobAdSize::SmartBanner,
                                                           AdmobAdPosition::Top);
         on_admob_load(*ad, ev);
         ad->load_ad(AdmobRequest{}.add_extra("npa", "1"));
         return ad;
       },
       "loaded", "failed {}"},
      {"Admob interstitial",
       [](World& w, Events ev) -> Keep {
         auto ad = w.system<AdmobKit>().create_interstitial("u");
         on_admob_load(*ad, ev);
         ad->load_ad({});
         return ad;
       },
       "loaded", "failed {}"},
      {"Admob rewarded",
       [](World& w, Events ev) -> Keep {
         auto ad = w.system<AdmobKit>().create_rewarded_ad("u");
         on_admob_load(*ad, ev);
         ad->load_ad({});
         return ad;
       },
       "loaded", "failed {}"},
      {"Admob native",
       [](World& w, Events ev) -> Keep {
         // Here the loader is what must be kept alive, since the ad arrives only as an argument of
         // the loaded event. A null ad is recorded as "null", so it fails the comparison with
         // "native" instead of passing as a fill.
         auto loader = w.system<AdmobKit>().create_ad_loader("u");
         loader->on_unified_native_ad_loaded.subscribe(
             [ev](std::shared_ptr<AdmobNativeAd> ad) { ev->push_back(ad ? "native" : "null"); });
         loader->on_ad_failed_to_load.subscribe(
             [ev](const std::string& m) { ev->push_back("failed " + m); });
         loader->load_ad({});
         return loader;
       },
       "native", "failed {}"},
      {"Unity placements",
       [](World& w, Events ev) -> Keep {
         // There is no load call for this kit: initialize starts the placements loading. The
         // listener is registered by reference, so it is returned as the Keep to outlive the
         // callbacks.
         auto listener = std::make_shared<RecordingUnityListener>(ev);
         UnityAdsKit& kit = w.system<UnityAdsKit>();
         kit.add_listener(*listener);
         kit.initialize("game", false);
         return listener;
       },
       "ready Banner", "error {}"},
      {"chartboost interstitial",
       [](World& w, Events ev) -> Keep {
         ChartboostKit& kit = w.system<ChartboostKit>();
         // The signals belong to the kit and not to an ad, hence the null result. Calling
         // cache_interstitial without a location is expected to report the name "Default".
         kit.did_cache_interstitial.subscribe(
             [ev](const std::string& l) { ev->push_back("cached " + l); });
         kit.did_fail_to_load_interstitial.subscribe(
             [ev](const std::string& l, const std::string& e) {
               ev->push_back("failed " + l + " " + e);
             });
         kit.cache_interstitial();
         return nullptr;
       },
       "cached Default", "failed Default {}"},
      {"facebook banner",
       [](World& w, Events ev) -> Keep {
         auto ad = w.system<FacebookKit>().create_ad_view("p", FacebookAdSize::BannerHeight50);
         on_facebook_load(*ad, ev);
         ad->load_ad();
         return ad;
       },
       "loaded", "failed {}"},
      {"facebook interstitial",
       [](World& w, Events ev) -> Keep {
         auto ad = w.system<FacebookKit>().create_interstitial("p");
         on_facebook_load(*ad, ev);
         ad->load_ad();
         return ad;
       },
       "loaded", "failed {}"},
      {"facebook rewarded",
       [](World& w, Events ev) -> Keep {
         auto ad = w.system<FacebookKit>().create_rewarded_video("p");
         on_facebook_load(*ad, ev);
         ad->load_ad();
         return ad;
       },
       "loaded", "failed {}"},
      {"applovin interstitial",
       [](World& w, Events ev) -> Keep {
         listen_applovin(w, ev);
         w.system<ApplovinKit>().preload_interstitial();
         return nullptr;
       },
       "LOADEDINTER", "LOADINTERFAILED"},
      {"applovin rewarded",
       [](World& w, Events ev) -> Keep {
         listen_applovin(w, ev);
         w.system<ApplovinKit>().load_rewarded_interstitial();
         return nullptr;
       },
       "LOADEDREWARDED", "LOADREWARDEDFAILED"},
  };
  return cases;
}

// Puts the error text in place of the first "{}". For "failed Default {}" the marker is at 15, so
// the 15 characters before it, the error and whatever follows position 17 are joined: "failed
// Default simulated outage". A pattern with no marker comes back unchanged.
std::string with_error(const std::string& pattern, const std::string& error) {
  const size_t at = pattern.find("{}");
  return at == std::string::npos ? pattern : pattern.substr(0, at) + error + pattern.substr(at + 2);
}

// With zero latency the answer is due immediately, so only the rule of waiting for the next frame
// can keep the list empty after the call.
TEST(AdKits, ACallbackIsNeverDeliveredInsideTheCallThatCausedIt) {
  for (const LoadCase& c : load_cases()) {
    SCOPED_TRACE(c.name);
    TestWorld w;
    set_every_network(w.world(), [](AdBehaviour& b) { b.load_latency = 0; });
    Events ev = make_events();
    // Held to the end of the pass so the ad object is still there when its callback is due. Being
    // declared after `w`, it is released before the world is destroyed.
    Keep keep = c.start(w.world(), ev);
    EXPECT_TRUE(ev->empty()) << "delivered inside the call";
    w.step();
    // ASSERT and not EXPECT, because front() on an empty vector is undefined. It ends the whole
    // test, so the remaining cases do not run after such a failure.
    ASSERT_FALSE(ev->empty()) << "not delivered at the next frame";
    EXPECT_EQ(ev->front(), c.filled);
  }
}

// Covers what the test above cannot: there the call is made between frames. A kit that delivered
// its queue late in the same frame would pass that test and fail this one.
TEST(AdKits, ACallMadeFromAnUpdateHookIsAnsweredAtALaterFrame) {
  for (const LoadCase& c : load_cases()) {
    SCOPED_TRACE(c.name);
    TestWorld w;
    set_every_network(w.world(), [](AdBehaviour& b) { b.load_latency = 0; });
    Events ev = make_events();
    // Declared outside the hook, otherwise the ad created inside it would be released as soon as
    // the action returned.
    Keep keep;
    w->create_object("Caller")->add_component<Caller>()->action = [&] {
      keep = c.start(w.world(), ev);
    };
    w.step();  // the call happens in this frame's update
    EXPECT_TRUE(ev->empty()) << "answered in the frame of the call";
    w.step();
    ASSERT_FALSE(ev->empty());
    EXPECT_EQ(ev->front(), c.filled);
  }
}

// A failure takes the load latency as well, so the run of 0.6 s leaves 0.1 s beyond the 0.5 s set
// here.
TEST(AdKits, FillRateZeroGivesALoadFailureWithTheErrorText) {
  for (const LoadCase& c : load_cases()) {
    SCOPED_TRACE(c.name);
    TestWorld w;
    set_every_network(w.world(), [](AdBehaviour& b) {
      b.fill_rate = 0;
      b.load_latency = 0.5f;
      b.error_text = "simulated outage";
    });
    Events ev = make_events();
    Keep keep = c.start(w.world(), ev);
    w.run_for(0.6f);
    ASSERT_FALSE(ev->empty());
    EXPECT_EQ(ev->front(), with_error(c.unfilled, "simulated outage"));
  }
}

// At time scale 0 scaled time stands still, so a latency counted in game time would never run out.
// The two runs bracket the 1.5 s latency: nothing at 1.45 s, the answer by 1.55 s.
TEST(AdKits, LoadLatencyIsRespectedInUnscaledTimeWhileTheGameIsPaused) {
  for (const LoadCase& c : load_cases()) {
    SCOPED_TRACE(c.name);
    TestWorld w;
    set_every_network(w.world(), [](AdBehaviour& b) { b.load_latency = 1.5f; });
    w->clock().set_time_scale(0);
    Events ev = make_events();
    Keep keep = c.start(w.world(), ev);
    w.run_for(1.45f);
    EXPECT_TRUE(ev->empty()) << "arrived before its latency";
    w.run_for(0.1f);
    ASSERT_FALSE(ev->empty());
    EXPECT_EQ(ev->front(), c.filled);
  }
}

// Leaves the profile untouched and brackets one second between 0.95 s and 1.05 s. The whole list
// is compared here, so a second event would fail too.
TEST(AdKits, TheDefaultProfileFillsAfterAboutOneSecond) {
  TestWorld w;
  Events ev = make_events();
  Keep keep = load_cases()[1].start(w.world(), ev);
  w.run_for(0.95f);
  EXPECT_TRUE(ev->empty());
  w.run_for(0.1f);
  EXPECT_EQ(*ev, std::vector<std::string>{"loaded"});
}

// Filled loads out of 200 at fill rate 0.5, and their order, for a seed.
std::string fill_pattern(uint64_t seed) {
  TestWorld w(seed);
  // Zero latency makes all 200 answers due in the single step below, giving one character per load
  // in the order of delivery.
  set_every_network(w.world(), [](AdBehaviour& b) {
    b.fill_rate = 0.5f;
    b.load_latency = 0;
  });
  std::string pattern;
  // Keeps every ad alive until that step; the loop variable alone would let each one go at the end
  // of its pass.
  std::vector<std::shared_ptr<AdmobInterstitial>> ads;
  for (int i = 0; i < 200; ++i) {
    auto ad = w->system<AdmobKit>().create_interstitial("u");
    ad->on_ad_loaded.subscribe([&pattern] { pattern += '1'; });
    ad->on_ad_failed_to_load.subscribe([&pattern](const std::string&) { pattern += '0'; });
    ad->load_ad({});
    ads.push_back(ad);
  }
  w.step();
  return pattern;
}

TEST(AdKits, FillIsDrawnFromTheWorldsSeededRandomSource) {
  const std::string a = fill_pattern(7);
  // 200 characters means that no load went unanswered and none was answered twice in place of
  // another's silence being noticed by the counts below.
  ASSERT_EQ(a.size(), 200u);
  const auto filled = std::count(a.begin(), a.end(), '1');
  // At rate 0.5 the expected count is 100 with a standard deviation of about 7, so 61 to 139 is a
  // wide band that still catches a fill rate being ignored.
  EXPECT_GT(filled, 60);
  EXPECT_LT(filled, 140);
  EXPECT_EQ(fill_pattern(7), a) << "the same seed must give the same fills";
  EXPECT_NE(fill_pattern(8), a);
}

// ---- full-screen ads -------------------------------------------------------

struct FullScreenCase {
  const char* name;
  // The text the overlay must carry. It names the network and not the format, so both Admob cases
  // have the same one.
  const char* label;
  FullScreenKind kind;
  // Loads one ad, waits for it, clears `ev` and shows it.
  std::function<Keep(TestWorld&, Events)> load_and_show;
  // Complete event lists, compared for order and count: after a good show, after a failing show,
  // after closing once the button appears, and after closing at the video's end. An empty list
  // means that nothing may be recorded.
  std::vector<std::string> shown, failed_show, closed_early, watched;
};

// Has no handler for a failing show. The rewarded case adds its own, while the interstitial case
// uses only these two and so expects an empty list when the show fails.
template <class Ad>
void on_admob_show(Ad& ad, const Events& ev) {
  ad.on_ad_opening.subscribe([ev] { ev->push_back("opening"); });
  ad.on_ad_closed.subscribe([ev] { ev->push_back("closed"); });
}

// The close and the destroyed activity are recorded separately because the cases check that they
// arrive in that order.
template <class Ad>
void on_facebook_show(Ad& ad, const Events& ev) {
  ad.on_will_log_impression.subscribe([ev] { ev->push_back("impression"); });
  ad.on_did_close.subscribe([ev] { ev->push_back("close"); });
  ad.on_activity_destroyed.subscribe([ev] { ev->push_back("activity_destroyed"); });
}

// Brings up one placement from nothing. The wait of 0.2 s relies on the short latency from
// quick_loads, and the clear drops the ready events so that the list starts with what show causes.
Keep unity_show(TestWorld& w, Events ev, const std::string& placement) {
  // Narrows the profile to the placement under test before initialize starts the loading.
  w->system<AdStage>().profile().unity_placements = {placement};
  auto listener = std::make_shared<RecordingUnityListener>(ev);
  UnityAdsKit& kit = w->system<UnityAdsKit>();
  kit.add_listener(*listener);
  kit.initialize("game", true);
  w.run_for(0.2f);
  ev->clear();
  kit.show(placement);
  return listener;
}

// `rewarded` must select the same format for both the load and the show, since each has its own
// pair of calls. Clearing in between removes the LOADED word, which the expected lists leave out.
Keep applovin_show(TestWorld& w, Events ev, bool rewarded) {
  listen_applovin(w.world(), ev);
  ApplovinKit& kit = w->system<ApplovinKit>();
  rewarded ? kit.load_rewarded_interstitial() : kit.preload_interstitial();
  w.run_for(0.2f);
  ev->clear();
  rewarded ? kit.show_rewarded_interstitial() : kit.show_interstitial();
  return nullptr;
}

// Closing early and watching to the end differ for the rewarded formats and for the Unity video,
// which reports Skipped or Finished; the other interstitials expect the same events both times.
// The last test uses entries 0 and 1 by index.
const std::vector<FullScreenCase>& full_screen_cases() {
  static const std::vector<FullScreenCase> cases = {
      {"Admob interstitial",
       "Test Ad - Admob",
       FullScreenKind::Interstitial,
       [](TestWorld& w, Events ev) -> Keep {
         auto ad = w->system<AdmobKit>().create_interstitial("u");
         on_admob_show(*ad, ev);
         ad->load_ad({});
         // Long enough only after quick_loads has cut the latency to 0.1 s. With the default of
         // about one second the ad would not be ready to show.
         w.run_for(0.2f);
         ev->clear();
         ad->show();
         return ad;
       },
       {"opening"},
       {},
       {"closed"},
       {"closed"}},
      {"Admob rewarded",
       "Test Ad - Admob",
       FullScreenKind::Rewarded,
       [](TestWorld& w, Events ev) -> Keep {
         auto ad = w->system<AdmobKit>().create_rewarded_ad("u");
         on_admob_show(*ad, ev);
         ad->on_ad_failed_to_show.subscribe(
             [ev](const std::string& m) { ev->push_back("failed_to_show " + m); });
         // Type and amount are both recorded, so the expected "reward coins 10" checks the payload
         // as well as the event.
         ad->on_user_earned_reward.subscribe([ev](const AdmobReward& r) {
           ev->push_back(fmt::format("reward {} {}", r.type, r.amount));
         });
         ad->load_ad({});
         w.run_for(0.2f);
         ev->clear();
         ad->show();
         return ad;
       },
       {"opening"},
       {"failed_to_show show broke"},
       {"closed"},
       {"reward coins 10", "closed"}},
      {"Unity video",
       "Test Ad - Unity",
       FullScreenKind::Interstitial,
       [](TestWorld& w, Events ev) { return unity_show(w, ev, "video"); },
       {"start video"},
       {"error show broke", "finish video Failed"},
       {"finish video Skipped"},
       {"finish video Finished"}},
      {"Unity rewarded video",
       "Test Ad - Unity",
       FullScreenKind::Rewarded,
       [](TestWorld& w, Events ev) { return unity_show(w, ev, "rewardedVideo"); },
       {"start rewardedVideo"},
       {"error show broke", "finish rewardedVideo Failed"},
       {"finish rewardedVideo Skipped"},
       {"finish rewardedVideo Finished"}},
      {"chartboost interstitial",
       "Test Ad - chartboost",
       FullScreenKind::Interstitial,
       [](TestWorld& w, Events ev) -> Keep {
         ChartboostKit& kit = w->system<ChartboostKit>();
         kit.did_display_interstitial.subscribe(
             [ev](const std::string& l) { ev->push_back("display " + l); });
         // Needed for the failing show too: this kit is expected to report that through its load
         // failure signal, as "failed Default show broke".
         kit.did_fail_to_load_interstitial.subscribe(
             [ev](const std::string& l, const std::string& e) {
               ev->push_back("failed " + l + " " + e);
             });
         kit.did_close_interstitial.subscribe(
             [ev](const std::string& l) { ev->push_back("close " + l); });
         kit.did_dismiss_interstitial.subscribe(
             [ev](const std::string& l) { ev->push_back("dismiss " + l); });
         kit.cache_interstitial();
         w.run_for(0.2f);
         ev->clear();
         kit.show_interstitial();
         return nullptr;
       },
       {"display Default"},
       {"failed Default show broke"},
       {"close Default", "dismiss Default"},
       {"close Default", "dismiss Default"}},
      {"facebook interstitial",
       "Test Ad - facebook",
       FullScreenKind::Interstitial,
       [](TestWorld& w, Events ev) -> Keep {
         auto ad = w->system<FacebookKit>().create_interstitial("p");
         on_facebook_show(*ad, ev);
         ad->load_ad();
         w.run_for(0.2f);
         ev->clear();
         // The result is recorded as soon as show returns, while the impression comes with a later
         // frame. That is why "show true" is first in the list, and an impression raised inside
         // show would break the order.
         ev->push_back(ad->show() ? "show true" : "show false");
         return ad;
       },
       {"show true", "impression"},
       {"show false"},
       {"close", "activity_destroyed"},
       {"close", "activity_destroyed"}},
      {"facebook rewarded",
       "Test Ad - facebook",
       FullScreenKind::Rewarded,
       [](TestWorld& w, Events ev) -> Keep {
         auto ad = w->system<FacebookKit>().create_rewarded_video("p");
         on_facebook_show(*ad, ev);
         // Exactly one of these two is expected per closed ad, ahead of the close: not_validated
         // when it is closed early, validated when it was watched to the end.
         ad->on_reward_validated.subscribe([ev] { ev->push_back("validated"); });
         ad->on_reward_not_validated.subscribe([ev] { ev->push_back("not_validated"); });
         ad->load_ad();
         w.run_for(0.2f);
         ev->clear();
         ev->push_back(ad->show() ? "show true" : "show false");
         return ad;
       },
       {"show true", "impression"},
       {"show false"},
       {"not_validated", "close", "activity_destroyed"},
       {"validated", "close", "activity_destroyed"}},
      {"applovin interstitial",
       "Test Ad - applovin",
       FullScreenKind::Interstitial,
       [](TestWorld& w, Events ev) { return applovin_show(w, ev, false); },
       {"DISPLAYEDINTER"},
       {"DISPLAYINTERFAILED"},
       {"HIDDENINTER"},
       {"HIDDENINTER"}},
      {"applovin rewarded",
       "Test Ad - applovin",
       FullScreenKind::Rewarded,
       [](TestWorld& w, Events ev) { return applovin_show(w, ev, true); },
       {"DISPLAYEDREWARDED"},
       {"DISPLAYREWARDEDFAILED"},
       {"USERCLOSEDEARLY", "HIDDENREWARDED"},
       {"REWARDAPPROVEDINFO|10|coins", "HIDDENREWARDED"}},
  };
  return cases;
}

// Half of the 0.2 s that each load_and_show waits, so the tests below must call this before
// running a case.
void quick_loads(TestWorld& w) {
  set_every_network(w.world(), [](AdBehaviour& b) { b.load_latency = 0.1f; });
}

TEST(AdKits, AFailingShowPutsNothingUpAndReportsTheNetworksWay) {
  for (const FullScreenCase& c : full_screen_cases()) {
    SCOPED_TRACE(c.name);
    TestWorld w;
    quick_loads(w);
    // Changes only the show behaviour and the text. Loads still fill after 0.1 s, so the failure
    // comes from the show and not from a missing ad.
    set_every_network(w.world(), [](AdBehaviour& b) {
      b.fail_show = true;
      b.error_text = "show broke";
    });
    Events ev = make_events();
    Keep keep = c.load_and_show(w, ev);
    // Checked straight after the show and again once the events are in, so an overlay that appears
    // late is caught as well.
    EXPECT_FALSE(ads_overlay_active());
    w.step(2);
    EXPECT_EQ(*ev, c.failed_show);
    EXPECT_FALSE(ads_overlay_active());
  }
}

// Follows one ad from show to close. The close button is tested on both sides of two seconds, well
// before the video ends at five, so the events are those of an early close.
TEST(AdKits, AFullScreenAdCoversTheGameUntilClosedAfterTwoSeconds) {
  for (const FullScreenCase& c : full_screen_cases()) {
    SCOPED_TRACE(c.name);
    TestWorld w;
    quick_loads(w);
    Events ev = make_events();
    Keep keep = c.load_and_show(w, ev);
    AdStage& stage = w->system<AdStage>();
    // Must stop the test when no overlay is up, because overlay() is dereferenced right after.
    ASSERT_TRUE(ads_overlay_active());
    EXPECT_EQ(stage.overlay()->label, c.label);
    EXPECT_EQ(stage.overlay()->kind, c.kind);
    w.step();
    EXPECT_EQ(*ev, c.shown);
    // Drops the opening events, leaving the last comparison with only what the close causes.
    ev->clear();

    // Together with the step above this stays just short of two seconds; the 0.2 s run further
    // down goes past it.
    w.run_for(1.85f);
    EXPECT_FALSE(stage.close_button_visible());
    // A press that comes too soon must return false and leave the ad up, not be remembered for
    // later.
    EXPECT_FALSE(stage.press_close()) << "closed before its close button appeared";
    EXPECT_TRUE(ads_overlay_active());
    w.run_for(0.2f);
    EXPECT_TRUE(stage.close_button_visible());
    EXPECT_TRUE(stage.press_close());
    EXPECT_FALSE(ads_overlay_active()) << "input must return at once";
    EXPECT_TRUE(ev->empty()) << "a close event ran inside the close";
    w.step();
    EXPECT_EQ(*ev, c.closed_early);
  }
}

// The difference from an early close is only how long the ad was up. Reaching the end does not
// take the ad down, so it still has to be closed, and the reward events come with that close.
TEST(AdKits, AFullScreenAdWatchedToTheEndRaisesTheRewardBeforeTheClose) {
  for (const FullScreenCase& c : full_screen_cases()) {
    SCOPED_TRACE(c.name);
    TestWorld w;
    quick_loads(w);
    Events ev = make_events();
    Keep keep = c.load_and_show(w, ev);
    AdStage& stage = w->system<AdStage>();
    w.run_for(5.0f);  // the profile's video_seconds
    EXPECT_TRUE(stage.watched_to_end());
    // Removes the events of the show, which were delivered during the run.
    ev->clear();
    ASSERT_TRUE(stage.press_close());
    w.step();
    EXPECT_EQ(*ev, c.watched);
  }
}

// The second ad may load while the first is up; only its show is refused. Separate lists keep the
// first ad's events out of the comparison, and the 0.2 s wait for the second load is far too short
// for the first ad to be closable.
TEST(AdKits, OnlyOneFullScreenAdIsUpAtATime) {
  TestWorld w;
  quick_loads(w);
  Events ev = make_events();
  Keep first = full_screen_cases()[0].load_and_show(w, ev);  // Admob interstitial, now up
  ASSERT_TRUE(ads_overlay_active());
  Events second = make_events();
  Keep keep = full_screen_cases()[1].load_and_show(w, second);  // Admob rewarded
  w.step();
  EXPECT_EQ(*second, std::vector<std::string>{"failed_to_show Another full-screen ad is showing"});
  // The kind tells the two ads apart, since their labels are equal: Interstitial means that the
  // first one is still showing.
  EXPECT_EQ(w->system<AdStage>().overlay()->kind, FullScreenKind::Interstitial);
}

}  // namespace
}  // namespace wh::test
