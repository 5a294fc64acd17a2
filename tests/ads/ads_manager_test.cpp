/*
 * Exercises the ads manager through a real test world: how its single instance comes about and
 * survives, and what its calls leave in the log, the analytics events, the review service and the
 * link opener. Each test builds its own world, then obtains the manager either from a component in
 * the scene or by asking for the instance, which makes one when there is none. Results are read
 * mostly from captured log lines and service counters, so the number of calls and the moment the
 * capture is cleared matter.
 */
#include <gtest/gtest.h>

#include "ads/ads_manager.hpp"
#include "platform/core/log.hpp"
#include "platform/services/analytics.hpp"
#include "platform/services/review_service.hpp"
#include "platform/services/url_opener.hpp"
#include "support/test_world.hpp"

namespace wh::test {
namespace {

// Gives -1 when the parameter is absent, which matches neither index sent by the tests. A value
// stored as another type than int makes std::get throw, so the test fails then too.
int level_index(const AnalyticsEvent& e) {
  auto it = e.parameters.find("level_index");
  return it == e.parameters.end() ? -1 : std::get<int>(it->second);
}

TEST(AdsManagerInstance, MadeFromTheTemplateOnceAndKeptAcrossScenes) {
  TestWorld w;
  w.load(R"({"objects": [{"name": "First"}]})");
  // The static member is read first because it creates nothing, whereas the function of nearly the
  // same name does.
  ASSERT_EQ(AdsManager::Instance, nullptr);
  AdsManager* made = AdsManager::instance();
  ASSERT_NE(made, nullptr);
  EXPECT_EQ(Log::count("instance created********"), 1);
  EXPECT_EQ(AdsManager::instance(), made);
  EXPECT_EQ(AdsManager::instance(), made);
  // The first of the three calls logs the creation and the other two log this line. Another call
  // to instance() above here would change the count.
  EXPECT_EQ(Log::count("instance not created********"), 2) << "written on every call";
  // Searching backwards from position 0 can match only at the very start, so this is a prefix
  // test.
  EXPECT_EQ(made->rateUsLink_Android.rfind("market://", 0), 0u) << "the template's settings";

  // The reference is taken before the second scene loads, so the comparison after it spans the
  // change of scene.
  ObjRef holder(&made->object());
  w.load(R"({"objects": [{"name": "Second"}]})");
  w.step(2);
  EXPECT_EQ(holder.get(), &made->object()) << "the manager's object survives scene loads";
  EXPECT_EQ(AdsManager::Instance, made);
}

TEST(AdsManagerInstance, ASecondManagerRemovesItselfAndTheFirstStays) {
  TestWorld w;
  const char* scene = R"({"objects": [{"name": "Ads", "components": [{"type": "AdsManager"}]}]})";
  w.load(scene);
  AdsManager* first = AdsManager::Instance;
  ASSERT_NE(first, nullptr);
  // The same text brings its own manager a second time, which meets the one kept from the first
  // load. One step runs before the survivors are counted.
  w.load(scene);  // the first scene opened again
  w.step(1);
  EXPECT_EQ(AdsManager::Instance, first);
  std::vector<Object*> managers;
  // Only root objects are searched, which is where this scene places its manager.
  for (Object* r : w->roots())
    if (r->get_component<AdsManager>()) managers.push_back(r);
  EXPECT_EQ(managers.size(), 1u);
  EXPECT_EQ(Log::count("instance created********"), 0) << "no template was needed";
}

TEST(AdsManagerInstance, PlacementCallsWriteTheirLineOnlyWithTheLogSwitchOn) {
  TestWorld w;
  w.load(R"({"objects": [{"name": "Ads", "components": [{"type": "AdsManager"}]}]})");
  AdsManager* ads = AdsManager::Instance;
  // These first calls rely on the log switch being off by default. The exact counts of one further
  // down also show that the silent calls were not merely held back and written later.
  ads->HideBanner();
  ads->Show_Priority_InterStitialAd(AdNetworkPriorities::applovin);
  EXPECT_FALSE(Log::contains("HideBanner"));
  EXPECT_FALSE(Log::contains("ShowAppLovin"));
  ads->debugLogEnable = true;
  ads->HideBanner();
  ads->ShowChartBoost();
  ads->Show_Priority_InterStitialAd(AdNetworkPriorities::applovin);
  EXPECT_EQ(Log::count("HideBanner At Adsmanager"), 1);
  EXPECT_EQ(Log::count("ShowChartBoost At Adsmanager"), 1);
  EXPECT_EQ(Log::count("ShowAppLovin Interstitial At Adsmanager"), 1);
}

TEST(AdsManagerAnalytics, LevelEventsCarryTheLevelIndex) {
  TestWorld w;
  AdsManager* ads = AdsManager::instance();
  ASSERT_NE(ads, nullptr);
  ads->UnityAnalytics_levelStart(3);
  ads->UnityAnalytics_levelComplete(5);
  const std::vector<AnalyticsEvent> events = w->system<Analytics>().events();
  // The size is asserted before the list is indexed, so a lost event ends the test here instead of
  // reading past the end.
  ASSERT_EQ(events.size(), 2u);
  EXPECT_EQ(events[0].event, "level_start");
  EXPECT_EQ(level_index(events[0]), 3);
  // The level name parameter carries the event's own name, while the number travels separately as
  // the index.
  EXPECT_EQ(std::get<std::string>(events[0].parameters.at(Analytics::LEVEL_NAME)), "level_start");
  EXPECT_EQ(events[1].event, "level_complete");
  EXPECT_EQ(level_index(events[1]), 5);
  EXPECT_EQ(std::get<std::string>(events[1].parameters.at(Analytics::LEVEL_NAME)),
            "level_complete");
}

TEST(AdsManagerReview, TwoRequestsAreIndependentAndTheCardShows) {
  TestWorld w;
  w.load(R"({"objects": [{"name": "Scene"}]})");
  AdsManager* ads = AdsManager::instance();
  ReviewService& review = w->system<ReviewService>();
  ads->InAppReview();
  ads->InAppReview();
  // Requests are counted at once, but the card appears only after frames have run. Two requests
  // therefore give a count of 2 and a single showing.
  EXPECT_EQ(review.requests(), 2);
  EXPECT_FALSE(review.card().visible) << "the request completes at a later frame";
  w.step(2);
  EXPECT_TRUE(review.card().visible);
  EXPECT_EQ(review.card().times_shown, 1) << "the store shows one card at a time";
  // The visible card is dismissed before the third request, and the number of showings then rises
  // from 1 to 2.
  EXPECT_TRUE(review.dismiss());
  ads->InAppReview();
  w.step(2);
  EXPECT_EQ(review.requests(), 3);
  EXPECT_EQ(review.card().times_shown, 2);
}

TEST(AdsManagerReview, AFailingRequestLaunchesNothingAndLogsNothing) {
  TestWorld w;
  w.load(R"({"objects": [{"name": "Scene"}]})");
  AdsManager* ads = AdsManager::instance();
  ReviewService& review = w->system<ReviewService>();
  // The failure is switched on before the request is made, and the capture is emptied so that the
  // log check covers this request alone.
  review.settings().fail_requests = true;
  Log::clear_capture();
  ads->InAppReview();
  w.step(3);
  EXPECT_EQ(review.requests(), 1);
  EXPECT_FALSE(review.card().visible);
  EXPECT_EQ(review.card().times_shown, 0);
  EXPECT_FALSE(Log::contains(review.settings().error_text));
}

// Pairs a manager method with the address field it reads, both as member pointers, so that one
// loop can drive different links.
struct LinkCase {
  const char* name;
  void (AdsManager::*operation)();
  std::string AdsManager::*setting;
  const char* address;
  const char* logged;  // part of the refusal line
};

TEST(AdsManagerLinks, RefusedAddressesAreLoggedAndNothingStarts) {
  // The rows expect different reasons. The address with a line break begins with https, yet its
  // refusal must name the control character; the shell text contains https only further in, and is
  // refused as a whole.
  const LinkCase cases[] = {
      {"no address set", &AdsManager::MoreApps, &AdsManager::moreAppsLink_Android, "",
       "the address is empty"},
      {"file scheme", &AdsManager::RateUs, &AdsManager::rateUsLink_Android, "file:///etc/passwd",
       "is not opened"},
      {"script scheme", &AdsManager::PrivacyPolicy, &AdsManager::PrivacyPloicyURL_Android,
       "javascript:alert(1)", "is not opened"},
      {"control character", &AdsManager::RateUs, &AdsManager::rateUsLink_Android,
       "https://example.org/\n--help", "control character"},
      {"shell text", &AdsManager::MoreApps, &AdsManager::moreAppsLink_Android,
       "$(touch /tmp/wh); https://x", "is not opened"},
  };
  TestWorld w;
  AdsManager* ads = AdsManager::instance();
  UrlOpener& opener = w->system<UrlOpener>();
  for (const LinkCase& c : cases) {
    // Clearing for each row keeps an earlier refusal from satisfying the checks of a later one.
    Log::clear_capture();
    // The member pointer is applied before the assignment, so this writes the chosen field. The
    // call below needs its parentheses because a function call binds more tightly than the pointer
    // operator.
    ads->*c.setting = c.address;
    (ads->*c.operation)();
    EXPECT_TRUE(Log::contains(LogLevel::Warning, "refused to open")) << c.name;
    EXPECT_TRUE(Log::contains(c.logged)) << c.name;
    EXPECT_EQ(opener.running(), 0u) << c.name;
  }
}

TEST(AdsManagerLinks, AllowedAddressesGoToTheOpenerAndAMissingOpenerIsLogged) {
  TestWorld w;
  AdsManager* ads = AdsManager::instance();
  UrlOpener& opener = w->system<UrlOpener>();
  // On Unix-like systems this command does nothing and exits at once, so no browser appears and
  // waiting for it is short.
  opener.settings().opener = "true";  // stands in for the desktop's opener
  ads->RateUs();
  ads->PrivacyPolicy();
  EXPECT_EQ(Log::count("opening \""), 2);
  EXPECT_TRUE(Log::contains(ads->PrivacyPloicyURL_Android));
  opener.wait_all();
  EXPECT_EQ(opener.running(), 0u);

  // The name must match no installed program. A missing opener is expected at error level, unlike
  // a refused address, which is a warning.
  opener.settings().opener = "wildhaul-no-such-opener";
  Log::clear_capture();
  ads->MoreApps();
  EXPECT_TRUE(Log::contains(LogLevel::Error, "was not found"));
}

}  // namespace
}  // namespace wh::test
