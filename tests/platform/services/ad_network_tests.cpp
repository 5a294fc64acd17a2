// What each simulated network does of its own: banners on screen, the call
// record, Unity's placements and listeners, applovin's event words, facebook's
// registered object, chartboost's auto-caching and the Admob native ad.
#include <gtest/gtest.h>

#include "ad_test_support.hpp"
#include "platform/core/log.hpp"
#include "platform/services/admob_kit.hpp"
#include "platform/services/applovin_kit.hpp"
#include "platform/services/chartboost_kit.hpp"
#include "platform/services/facebook_kit.hpp"
#include "support/test_world.hpp"

namespace wh::test {
namespace {

// Cuts the load time to 0.1 s on every network and leaves the other settings alone. The tests
// below then wait 0.2 s for a load to finish, so call this before the first load. With the default
// latency of one second those waits would be too short.
void quick_loads(TestWorld& w) {
  set_every_network(w.world(), [](AdBehaviour& b) { b.load_latency = 0.1f; });
}

TEST(AdBanners, AnAdmobBannerIsAStripAtItsPositionOnceLoadedUntilDestroyed) {
  TestWorld w;
  quick_loads(w);
  AdStage& stage = w->system<AdStage>();
  auto banner = w->system<AdmobKit>().create_banner_view("unit-b", AdmobAdSize::SmartBanner,
                                                         AdmobAdPosition::Bottom);
  banner->load_ad({});
  // A show before the load is finished is remembered: the strip appears by itself when the load
  // completes, with no second show().
  banner->show();
  EXPECT_TRUE(stage.banners().empty()) << "on screen before it loaded";
  w.run_for(0.2f);
  ASSERT_EQ(stage.banners().size(), 1u);
  const BannerModel& b = stage.banners()[0];
  EXPECT_EQ(b.label, "Test Ad - Admob");
  EXPECT_EQ(b.height, 50);
  EXPECT_EQ(b.width, 0) << "a smart banner spans the screen";
  EXPECT_EQ(b.anchor, AdAnchor::Bottom);

  // Hiding takes the entry out of the stage's list but keeps the ad, so the next show() brings it
  // back at once, without a new load or a step.
  banner->hide();
  EXPECT_TRUE(stage.banners().empty());
  banner->show();
  EXPECT_EQ(stage.banners().size(), 1u);
  banner->destroy();
  EXPECT_TRUE(stage.banners().empty());
  // destroy() is final. The counter is subscribed afterwards and the wait of 0.3 s is three times
  // the latency, so a load that had started would have been counted.
  int loads = 0;
  banner->on_ad_loaded.subscribe([&] { ++loads; });
  banner->load_ad({});
  banner->show();
  w.run_for(0.3f);
  EXPECT_EQ(loads, 0) << "a destroyed banner loads nothing";
  EXPECT_TRUE(stage.banners().empty());
}

TEST(AdBanners, DroppingABannerObjectLeavesItOnScreenAsTheSdkWould) {
  TestWorld w;
  quick_loads(w);
  auto banner = w->system<AdmobKit>().create_banner_view("unit-b", AdmobAdSize::SmartBanner,
                                                         AdmobAdPosition::Top);
  banner->load_ad({});
  w.run_for(0.2f);
  // The id is read while the banner object still exists, because after reset() the stage's list is
  // the only handle on the strip.
  const uint64_t id = w->system<AdStage>().banners().at(0).id;
  banner.reset();
  EXPECT_EQ(w->system<AdStage>().banners().size(), 1u);
  EXPECT_TRUE(w->system<AdStage>().press_banner(id)) << "pressing it must be harmless";
  // Runs a frame after the press, so that anything the press left for the next step is handled
  // with the banner object gone.
  w.step();
}

TEST(AdBanners, AFacebookBannerShowsOnlyWhenLoadedAndGoesWhenDisposed) {
  TestWorld w;
  quick_loads(w);
  AdStage& stage = w->system<AdStage>();
  auto view = w->system<FacebookKit>().create_ad_view("fb-b", FacebookAdSize::BannerHeight50);
  int clicks = 0, impressions = 0;
  view->on_did_click.subscribe([&] { ++clicks; });
  view->on_will_log_impression.subscribe([&] { ++impressions; });
  // A Facebook view refuses an early show by returning false. The strip later stands at the
  // bottom, which is the position of the second call, not of this one.
  EXPECT_FALSE(view->show(FacebookAdPosition::Top));
  view->load_ad();
  w.run_for(0.2f);
  EXPECT_TRUE(view->show(FacebookAdPosition::Bottom));
  ASSERT_EQ(stage.banners().size(), 1u);
  EXPECT_EQ(stage.banners()[0].anchor, AdAnchor::Bottom);
  EXPECT_EQ(stage.banners()[0].label, "Test Ad - facebook");
  EXPECT_EQ(stage.banners()[0].height, 50);
  EXPECT_TRUE(stage.press_banner(stage.banners()[0].id));
  // Pressing only queues the click. The subscriber hears it in the next step, so the count is
  // still 0 here and 1 after step().
  EXPECT_EQ(clicks, 0);
  w.step();
  EXPECT_EQ(clicks, 1);
  EXPECT_EQ(impressions, 1);
  view->dispose();
  EXPECT_TRUE(stage.banners().empty());
}

TEST(AdBanners, TheUnityBannerShowsForAReadyPlacementAndHidesWithOrWithoutDestroying) {
  TestWorld w;
  quick_loads(w);
  AdStage& stage = w->system<AdStage>();
  UnityAdsKit& unity = w->system<UnityAdsKit>();
  Events ev = make_events();
  // The listener holds its own share of the list, so the test can read and clear the words through
  // ev while the listener keeps adding to it.
  RecordingUnityListener listener(ev);
  unity.add_listener(listener);

  unity.banner_show("Banner");  // nothing is loaded before initialisation
  w.step();
  // The failure reaches listeners in the next step, not as a return value. Comparing the whole
  // list also proves that nothing else was sent.
  EXPECT_EQ(*ev, std::vector<std::string>{"error Banner placement 'Banner' is not ready"});
  unity.initialize("game", false);
  w.run_for(0.2f);
  EXPECT_TRUE(unity.is_ready("Banner"));

  unity.banner_set_position(UnityBannerPosition::TopCenter);
  unity.banner_show("Banner");
  // A ready placement is not yet a loaded banner. The first banner_show() finishes in the next
  // step, and only then are the loaded flag and the strip on the stage both there.
  EXPECT_FALSE(unity.banner_is_loaded());
  w.step();
  EXPECT_TRUE(unity.banner_is_loaded());
  ASSERT_EQ(stage.banners().size(), 1u);
  EXPECT_EQ(stage.banners()[0].anchor, AdAnchor::Top);
  EXPECT_EQ(stage.banners()[0].label, "Test Ad - Unity");

  unity.banner_hide();
  EXPECT_TRUE(stage.banners().empty());
  EXPECT_TRUE(unity.banner_is_loaded()) << "hiding keeps the banner loaded";
  unity.banner_show("Banner");
  EXPECT_EQ(stage.banners().size(), 1u) << "a loaded banner comes back at once";
  // With true the banner is given up as well as hidden, so banner_is_loaded() turns false, unlike
  // after the plain hide above.
  unity.banner_hide(true);
  EXPECT_FALSE(unity.banner_is_loaded());
  EXPECT_TRUE(stage.banners().empty());
}

TEST(AdCallRecord, EveryCallIsRecordedWithItsTimeAndArguments) {
  TestWorld w;
  // Moves the clock before the first call so that the recorded times can be told apart: the first
  // calls fall at 0.5 s, and those after the next wait at 0.5 + 0.25 = 0.75 s.
  w.run_for(0.5f);
  AdmobKit& admob = w->system<AdmobKit>();
  admob.initialize("app-1");
  auto banner = admob.create_banner_view("unit-b", AdmobAdSize::SmartBanner, AdmobAdPosition::Top);
  banner->load_ad(AdmobRequest{}.add_extra("npa", "1"));
  w.run_for(0.25f);
  auto inter = admob.create_interstitial("unit-i");
  // Nothing was loaded for this interstitial. The query and the show are recorded all the same,
  // since the record holds what was called and not what succeeded.
  inter->is_loaded();
  inter->show();

  const auto& calls = admob.record().calls();
  // Must stop the test on a mismatch, because the loop below runs to calls.size() and would read
  // past the end of expected if there were more calls.
  ASSERT_EQ(calls.size(), 6u);
  const std::pair<const char*, const char*> expected[] = {
      {"initialize", "app_id=app-1"},
      {"BannerView.create", "unit=unit-b, size=smart_banner, position=top"},
      {"BannerView.load_ad", "unit=unit-b, npa=1"},
      {"InterstitialAd.create", "unit=unit-i"},
      {"InterstitialAd.is_loaded", "unit=unit-i"},
      {"InterstitialAd.show", "unit=unit-i"},
  };
  for (size_t i = 0; i < calls.size(); ++i) {
    EXPECT_EQ(calls[i].name, expected[i].first);
    EXPECT_EQ(calls[i].args, expected[i].second);
  }
  // The tolerance of 0.02 s leaves room for time moving in whole frames.
  EXPECT_NEAR(calls[0].time, 0.5, 0.02);
  EXPECT_NEAR(calls[3].time, 0.75, 0.02);
  EXPECT_EQ(admob.record().count("InterstitialAd.show"), 1);
  EXPECT_EQ(admob.record().last("BannerView.load_ad")->args, "unit=unit-b, npa=1");
  EXPECT_NE(admob.record().text().find("BannerView.load_ad(unit=unit-b, npa=1)"),
            std::string::npos);
  EXPECT_TRUE(w->system<FacebookKit>().record().calls().empty()) << "each kit has its own record";
}

TEST(AdCallRecord, ConsentAndStartUpCallsOfTheOtherNetworksAreRecordedWithoutSecrets) {
  TestWorld w;
  ChartboostKit& cb = w->system<ChartboostKit>();
  cb.create_with_app_id("cb-app", "0123456789abcdef0123456789abcdef01234567");
  cb.add_data_use_consent(ChartboostGdpr::Behavioral);
  cb.add_data_use_consent(ChartboostCcpa::OptInSale);
  // The record gives only the length of the signature: 16 + 16 + 8 = 40 characters. The next check
  // searches the whole text of the record for its first 16, so a leak in any entry would be found.
  EXPECT_EQ(cb.record().calls()[0].args, "app_id=cb-app, app_signature=(40 characters)");
  EXPECT_EQ(cb.record().text().find("0123456789abcdef"), std::string::npos);
  // Consents of different laws stand side by side in the order they were added; the second does
  // not replace the first.
  EXPECT_EQ(cb.consents(), (std::vector<std::string>{"gdpr=behavioral", "ccpa=opt_in_sale"}));

  ApplovinKit& al = w->system<ApplovinKit>();
  al.initialize_sdk();
  // The consent is a text, not a bool, and is kept just as it was passed.
  al.set_has_user_consent("false");
  EXPECT_EQ(al.record().last("set_has_user_consent")->args, "consent=false");
  EXPECT_EQ(al.user_consent(), "false");

  UnityAdsKit& unity = w->system<UnityAdsKit>();
  unity.set_meta_data(UnityMetaData("gdpr").set("consent", "true"));
  EXPECT_EQ(unity.record().last("set_meta_data")->args, "category=gdpr, consent=true");
  ASSERT_EQ(unity.meta_data().size(), 1u);
  EXPECT_EQ(unity.meta_data()[0].entries[0].second, "true");
}

TEST(UnityKit, ShowingAnUnreadyOrUnknownPlacementFailsAndInitialiseLoadsShownOnesAgain) {
  TestWorld w;
  quick_loads(w);
  UnityAdsKit& unity = w->system<UnityAdsKit>();
  Events ev = make_events();
  RecordingUnityListener listener(ev);
  unity.add_listener(listener);
  unity.show("video");
  w.step();
  // A refused show still ends with a finish, marked Failed, so a caller that waits for the finish
  // is not left hanging. No start word comes before it.
  EXPECT_EQ(*ev, (std::vector<std::string>{"error Placement 'video' is not ready",
                                           "finish video Failed"}));
  unity.initialize("game", true);
  EXPECT_TRUE(unity.test_mode());
  w.run_for(0.2f);
  // Drops the ready words from initialisation, so that front() below is the answer to the misspelt
  // id.
  ev->clear();
  unity.show("Video");  // ids are compared exactly
  w.step();
  EXPECT_EQ(ev->front(), "error Placement 'Video' does not exist");

  // The failed show of "Video" did not use up "video", which is still ready.
  unity.show("video");
  // The close button is hidden at first; after 2.1 s it can be pressed.
  w.run_for(2.1f);
  w->system<AdStage>().press_close();
  w.step();
  EXPECT_FALSE(unity.is_ready("video")) << "a placement shows once";
  ev->clear();
  // The other two default placements were never shown and are still ready, so a second
  // initialize() sends no word for them.
  unity.initialize("game", true);
  w.run_for(0.2f);
  EXPECT_EQ(*ev, std::vector<std::string>{"ready video"}) << "only the shown one loads again";
  EXPECT_TRUE(unity.is_ready("video"));
}

TEST(UnityKit, ADestroyedListenerHearsNothingAndNeedNotRemoveItself) {
  TestWorld w;
  quick_loads(w);
  UnityAdsKit& unity = w->system<UnityAdsKit>();
  Events gone = make_events(), stays = make_events();
  auto listener = std::make_unique<RecordingUnityListener>(gone);
  RecordingUnityListener other(stays);
  unity.add_listener(*listener);
  unity.add_listener(other);
  unity.add_listener(other);  // added once only
  unity.initialize("game", false);
  // Destroyed between initialize() and the end of the loads, so the ready words fall due when this
  // listener no longer exists.
  listener.reset();
  w.run_for(0.2f);
  // One ready word for each of the three default placements. Had the second add_listener()
  // counted, there would be six.
  EXPECT_EQ(stays->size(), 3u);
  // One removal is enough although the listener was added twice. The show that follows would
  // otherwise add to the list.
  unity.remove_listener(other);
  unity.show("video");
  w.step();
  EXPECT_EQ(stays->size(), 3u);
}

// Collects event words in the order they arrive. The kit is given only an object's name and does
// not know this type, so the words reach it through the operation registered below under the
// method's name.
class WordList : public Component {
  WH_COMPONENT(WordList)
 public:
  std::vector<std::string> words;
  void onAppLovinEventReceived(std::string w) { words.push_back(w); }
  static void register_operations(Operations<WordList>& ops) {
    ops.add("onAppLovinEventReceived", &WordList::onAppLovinEventReceived);
  }
};

TEST(ApplovinKit, EventWordsGoToEveryReceiverOfTheNamedObject) {
  TestWorld w;
  quick_loads(w);
  Object* o = w->create_object("ApplovinCustomEvents");
  // Two components of the same type sit on one object, to show that a word goes to both and not
  // just to the first one found.
  WordList* a = o->add_component<WordList>();
  WordList* b = o->add_component<WordList>();
  ApplovinKit& al = w->system<ApplovinKit>();
  al.preload_interstitial();
  w.run_for(0.2f);
  EXPECT_TRUE(a->words.empty()) << "no receiver was named yet";
  // A word counts as sent even when nobody was named to receive it.
  EXPECT_EQ(al.events_sent(), std::vector<std::string>{"LOADEDINTER"});

  al.set_unity_ad_listener("ApplovinCustomEvents");
  EXPECT_TRUE(al.has_preloaded_interstitial());
  al.preload_interstitial();  // one per zone: nothing new while one is ready
  al.show_interstitial();
  w.step();
  // The list holds only the word from the show: LOADEDINTER, sent before the object was named, is
  // not delivered afterwards.
  EXPECT_EQ(a->words, std::vector<std::string>{"DISPLAYEDINTER"});
  EXPECT_EQ(b->words, a->words);
  EXPECT_FALSE(al.has_preloaded_interstitial());

  // The receiver is changed while the ad is on screen. With no such object the closing word
  // reaches nobody: a warning is logged, yet the word still ends up in events_sent().
  al.set_unity_ad_listener("NoSuchObject");
  w->system<AdStage>().press_close();  // not yet: the close button is hidden
  w.run_for(2.1f);
  // This press must succeed, which also shows that the early one did not close the ad.
  ASSERT_TRUE(w->system<AdStage>().press_close());
  w.step();
  EXPECT_TRUE(Log::contains(LogLevel::Warning, "no object named \"NoSuchObject\""));
  EXPECT_EQ(al.events_sent().back(), "HIDDENINTER");
}

TEST(FacebookKit, CallbacksStopWhenTheRegisteredObjectIsGone) {
  TestWorld w;
  quick_loads(w);
  Object* holder = w->create_object("Adsmanager");
  auto inter = w->system<FacebookKit>().create_interstitial("fb-i");
  // Ties the interstitial to the life of the holder object, whose name goes into the record.
  inter->register_object(*holder);
  EXPECT_EQ(w->system<FacebookKit>().record().last("InterstitialAd.register")->args,
            "placement=fb-i, object=Adsmanager");
  int loaded = 0;
  inter->on_did_load.subscribe([&] { ++loaded; });
  inter->load_ad();
  // The holder goes while the load is pending. The wait is twice the latency, so the load had time
  // to finish, but the callback stays silent and the ad never becomes valid, although the test
  // still holds inter.
  w->destroy(holder);
  w.run_for(0.2f);
  EXPECT_EQ(loaded, 0);
  EXPECT_FALSE(inter->is_valid());
}

TEST(FacebookKit, AnInterstitialIsValidOnceLoadedAndShowsOnce) {
  TestWorld w;
  quick_loads(w);
  auto inter = w->system<FacebookKit>().create_interstitial("fb-i");
  EXPECT_FALSE(inter->is_valid());
  EXPECT_FALSE(inter->show());
  inter->load_ad();
  w.run_for(0.2f);
  EXPECT_TRUE(inter->is_valid());
  EXPECT_TRUE(inter->show());
  // The ad is used up the moment it is shown, not when it is closed, so a second show() is refused
  // until another load.
  EXPECT_FALSE(inter->is_valid());
  EXPECT_FALSE(inter->show());
}

TEST(ChartboostKit, AutoCachingReplacesAShownInterstitial) {
  for (bool auto_cache : {false, true}) {
    SCOPED_TRACE(auto_cache);
    // A new world for each setting, so that no cached ad or recorded call carries over from the
    // first round.
    TestWorld w;
    quick_loads(w);
    ChartboostKit& cb = w->system<ChartboostKit>();
    cb.set_auto_cache_ads(auto_cache);
    cb.cache_interstitial();
    cb.cache_interstitial();  // one per location
    w.run_for(0.2f);
    EXPECT_TRUE(cb.has_interstitial());
    cb.show_interstitial();
    // Showing empties the cache at once in both modes. A replacement can be there only after the
    // wait that follows the close.
    EXPECT_FALSE(cb.has_interstitial());
    w.run_for(2.1f);
    ASSERT_TRUE(w->system<AdStage>().press_close());
    w.run_for(0.3f);
    EXPECT_EQ(cb.has_interstitial(), auto_cache);
    // Both calls made above are recorded, even the second, which had nothing to load; the kit's
    // own reload adds none.
    EXPECT_EQ(cb.record().count("cache_interstitial"), 2) << "auto-caching is not a call";
  }
}

TEST(AdmobKit, ANativeAdGivesPicturesAndTextsAndCountsTheObjectsThatShowThem) {
  TestWorld w;
  quick_loads(w);
  AdmobKit& admob = w->system<AdmobKit>();
  auto loader = admob.create_ad_loader("unit-n");
  // Shares ownership with the callback's argument, so the ad stays usable after the callback has
  // returned.
  std::shared_ptr<AdmobNativeAd> native;
  loader->on_unified_native_ad_loaded.subscribe(
      [&](std::shared_ptr<AdmobNativeAd> ad) { native = ad; });
  loader->load_ad({});
  w.run_for(0.2f);
  ASSERT_TRUE(native);

  const AdImage icon = native->get_icon_texture();
  EXPECT_EQ(icon.width, 64);
  EXPECT_EQ(icon.rgba.size(), size_t(64 * 64 * 4));
  // Compares the first byte of the corner pixel with that of pixel (32, 32) in the middle: (32 *
  // 64 + 32) * 4 = 8320, at 64 pixels a row and 4 bytes a pixel.
  EXPECT_NE(icon.rgba[0], icon.rgba[(32 * 64 + 32) * 4]) << "the badge differs from its ground";
  EXPECT_EQ(native->get_ad_choices_logo_texture().rgba.size(), size_t(16 * 16 * 4));
  // rfind() with position 0 can match only at the start, so this is a test for the prefix.
  EXPECT_EQ(native->get_headline_text().rfind("Test Ad: ", 0), 0u);
  EXPECT_FALSE(native->get_call_to_action_text().empty());
  EXPECT_FALSE(native->get_advertiser_text().empty());

  Object* panel = w->create_object("NativePanel");
  // Made as a child of the panel, which is why the record gives the path "NativePanel/Headline"
  // and not just the name.
  Object* headline = w->create_object("Headline", panel);
  EXPECT_TRUE(native->register_headline_text_object(*headline));
  EXPECT_EQ(admob.record().last("NativeAd.register_headline_text_object")->args,
            "object=NativePanel/Headline");
  // The headline is the only object registered, yet it stands at index 2: each kind of part has
  // its own fixed slot, whatever the order of registration.
  EXPECT_EQ(native->registered()[2].get(), headline);
}

TEST(AdKits, AdObjectsOutlivingTheirWorldIgnoreCalls) {
  std::shared_ptr<AdmobInterstitial> kept;
  {
    TestWorld w;
    // The world ends with this block and takes the kit with it, while kept holds the ad object
    // alive. The calls below must notice that the kit is gone and do nothing.
    kept = w->system<AdmobKit>().create_interstitial("u");
  }
  kept->load_ad({});
  EXPECT_FALSE(kept->is_loaded());
  kept->show();
}

}  // namespace
// Stands outside the unnamed namespace, but inside wh::test, where WordList can still be named.
WH_REGISTER_COMPONENT(WordList)
}  // namespace wh::test
