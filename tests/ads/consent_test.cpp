// Consent: the first start waits in the first scene until the player answers,
// later starts move on by themselves, and the answer reaches each network
// (Admob through the "npa" extra of its requests).
#include <gtest/gtest.h>

#include <climits>

#include "ads/ads_manager.hpp"
#include "ads_test_support.hpp"
#include "platform/ui/ui.hpp"

namespace wh::test {
namespace {

// Runs the ad manager in a small world, stores or gives a consent answer, then reads the stored
// value, the calls the ad kits recorded and the scene that is running. An earlier answer has to be
// stored before start(), because start() already runs the manager's first frame, which acts on it.
// A new answer goes in through SetGDPRActivation or the Decline button, and simulated time then
// runs past the 3-second delay. last_args gives "(no call)" when a kit has no such call, so a
// missing call fails as a readable mismatch and not on a null pointer.
std::string last_args(AdKit& kit, std::string_view call) {
  const AdCall* c = kit.record().last(call);
  return c ? c->args : "(no call)";
}

TEST(Consent, TheFirstStartShowsTheDialogAndStaysUntilTheAnswer) {
  AdsWorld ads;
  AdsManager& m = ads.start();
  // stored_consent gives -99 when the key is absent, so -1 proves that the manager wrote the
  // value.
  EXPECT_EQ(ads.stored_consent(), -1) << "written at the first start";
  EXPECT_TRUE(ads.w.get("Dialog")->active_self());
  EXPECT_TRUE(ads.admob().initialized()) << "the ads load while the dialog is up";
  // Requests sent before an answer carry npa=1, the same as after a decline. The unit is empty
  // because this scene sets neither unit ids nor test mode.
  EXPECT_EQ(last_args(ads.admob(), "InterstitialAd.load_ad"), "unit=, npa=1");
  // Ten seconds is well past the 3-second delay, so a scene change that did not wait for the
  // answer would show here.
  ads.w.run_for(10);
  EXPECT_EQ(ads.w->scene_name(), "test-scene");

  // The pointer is taken while the dialog is up, because it is read again after the answer has
  // hidden it.
  Object* dialog = ads.w.get("Dialog");
  m.SetGDPRActivation(true);
  EXPECT_FALSE(dialog->active_self());
  EXPECT_EQ(ads.stored_consent(), 1);
  // 2.9 seconds and then 0.2 more bracket the delay: still in the first scene at 2.9, moved on by
  // 3.1.
  ads.w.run_for(2.9f);
  EXPECT_EQ(ads.w->scene_name(), "test-scene");
  ads.w.run_for(0.2f);
  EXPECT_EQ(ads.w->scene_name(), "AdTest") << "3 seconds after the answer";
  EXPECT_EQ(AdsManager::Instance, &m) << "the manager lives on";
}

// A stored answer that is none of -1, 0 and 1 (an edited file) counts as no
// answer: the dialog comes up instead of a first scene that is never left.
TEST(Consent, AStoredAnswerOutsideItsValuesAsksAgain) {
  // 2 and -2 lie just outside the valid range of -1 to 1, and INT_MIN is the extreme. Each value
  // gets a fresh world, so no answer carries over to the next round.
  for (int stored : {2, -2, 7, INT_MIN}) {
    SCOPED_TRACE(stored);
    AdsWorld ads;
    ads.store_consent(stored);
    AdsManager& m = ads.start();
    EXPECT_EQ(ads.stored_consent(), -1);
    ASSERT_NE(ads.w.get("Dialog"), nullptr);
    EXPECT_TRUE(ads.w.get("Dialog")->active_self());
    // Declining leaves the first scene just as agreeing does; the answer's value does not matter
    // for moving on.
    m.SetGDPRActivation(false);
    ads.w.run_for(3.1f);
    EXPECT_EQ(ads.w->scene_name(), "AdTest");
  }
}

// A stored answer and the "npa" value expected in the first Admob request. The two are inverse:
// stored 0 (declined) gives "1", stored 1 (agreed) gives "0".
struct LaterStart {
  int stored;
  const char* npa;
};

void PrintTo(const LaterStart& c, std::ostream* os) {
  *os << "stored " << c.stored;
}

class ConsentLaterStart : public ::testing::TestWithParam<LaterStart> {};

TEST_P(ConsentLaterStart, MovesOnThreeSecondsAfterTheFirstFrameWithoutADialog) {
  AdsWorld ads;
  ads.store_consent(GetParam().stored);
  ads.start();
  // The scene does contain a Dialog object, but an inactive one, and the lookup by path gives null
  // for it. A dialog that had been opened would be found.
  Object* dialog = ads.w->find("/Dialog");
  EXPECT_EQ(dialog, nullptr) << "the dialog stays hidden";
  // The stored answer must be read before the first ads are requested, or this request would still
  // carry the value used without an answer.
  EXPECT_EQ(last_args(ads.admob(), "InterstitialAd.load_ad"),
            std::string("unit=, npa=") + GetParam().npa);
  ads.w.run_for(2.9f);
  EXPECT_EQ(ads.w->scene_name(), "test-scene");
  ads.w.run_for(0.2f);
  EXPECT_EQ(ads.w->scene_name(), "AdTest");
}

INSTANTIATE_TEST_SUITE_P(Answers, ConsentLaterStart,
                         ::testing::Values(LaterStart{0, "1"}, LaterStart{1, "0"}));

// One answer and what it must leave behind: the stored value, the Admob "npa" extra, the
// Chartboost consents in the order they were added, and the flags given to applovin and Unity as
// text.
struct AnswerCase {
  bool agree;
  int stored;
  const char* npa;
  std::vector<std::string> chartboost;
  const char* applovin;
  const char* unity;
};

void PrintTo(const AnswerCase& c, std::ostream* os) {
  *os << (c.agree ? "agree" : "decline");
}

class ConsentAnswer : public ::testing::TestWithParam<AnswerCase> {};

TEST_P(ConsentAnswer, ReachesEveryNetworkThatTakesIt) {
  const AnswerCase& c = GetParam();
  AdsWorld ads;
  AdsManager& m = ads.start();
  // Start has already made Admob requests. Clearing them lets the size check below show that the
  // answer alone causes no Admob call.
  ads.admob().clear_record();
  m.SetGDPRActivation(c.agree);
  EXPECT_EQ(ads.stored_consent(), c.stored);
  EXPECT_EQ(ads.chartboost().consents(), c.chartboost);
  EXPECT_EQ(ads.applovin().user_consent(), c.applovin);
  ASSERT_EQ(ads.unity().meta_data().size(), 1u);
  EXPECT_EQ(ads.unity().record().last("set_meta_data")->args,
            std::string("category=gdpr, consent=") + c.unity);
  EXPECT_EQ(ads.admob().record().size(), 0u) << "Admob is told nothing now";

  // Requests made from now on carry the answer.
  m.RequestInterstitial_Admob();
  m.RequestBanner_Admob();
  m.Request_Admob_RewardAdVideo();
  m.RequestNativeAd();
  const std::string npa = std::string("npa=") + c.npa;
  // Only the npa part is searched for, so the check does not depend on the other arguments of the
  // request.
  EXPECT_NE(last_args(ads.admob(), "InterstitialAd.load_ad").find(npa), std::string::npos);
  EXPECT_NE(last_args(ads.admob(), "BannerView.load_ad").find(npa), std::string::npos);
  EXPECT_NE(last_args(ads.admob(), "RewardedAd.load_ad").find(npa), std::string::npos);
  EXPECT_EQ(last_args(ads.admob(), "AdLoader.load_ad"), "unit=") << "native requests carry none";
}

INSTANTIATE_TEST_SUITE_P(
    Answers, ConsentAnswer,
    ::testing::Values(
        AnswerCase{true, 1, "0", {"gdpr=behavioral", "ccpa=opt_in_sale"}, "true", "true"},
        AnswerCase{false, 0, "1", {"gdpr=non_behavioral", "ccpa=opt_out_sale"}, "false", "false"}));

// The scene still holds the "UnityAdsEventListener" object, so an empty reference means that the
// lookup was skipped and not that it failed. The Unity record must stay empty from start to
// answer.
TEST(Consent, DisabledNetworksGetNoConsentAndUnityNoListener) {
  AdsWorld ads;
  SceneOptions o;
  o.settings = disabled_networks(UNITY | CHARTBOOST | APPLOVIN);
  AdsManager& m = ads.start(o);
  EXPECT_TRUE(m.unityAdEventListener.empty()) << "no listener is looked up";
  m.SetGDPRActivation(true);
  EXPECT_TRUE(ads.unity().meta_data().empty());
  EXPECT_TRUE(ads.chartboost().consents().empty());
  EXPECT_EQ(ads.applovin().record().count("set_has_user_consent"), 0);
  EXPECT_EQ(ads.unity().record().size(), 0u);
}

TEST(Consent, InitialisesTheNetworksInOrderWithTheirIds) {
  AdsWorld ads;
  SceneOptions o;
  // The ids are made-up values, so each can be recognised in the arguments of its own kit.
  // debugLogEnable is on because the order of the steps is read from the log.
  o.settings = {{"admob_Android_appId", "app-1"},
                {"chartboost_Android_Appid", "cb-1"},
                {"chartboost_Android_App_Signature", "secret-signature"},
                {"UnityAd_AndroidId", "game-1"},
                {"TestAdsEnable", true},
                {"debugLogEnable", true}};
  ads.start(o);
  EXPECT_EQ(last_args(ads.admob(), "initialize"), "app_id=app-1");
  // The signature is recorded by its length alone, 16 characters here, and the last check makes
  // sure that its text is not in the log either.
  EXPECT_EQ(last_args(ads.chartboost(), "create_with_app_id"),
            "app_id=cb-1, app_signature=(16 characters)");
  EXPECT_EQ(last_args(ads.unity(), "initialize"), "game_id=game-1, test_mode=true");
  EXPECT_EQ(last_args(ads.applovin(), "set_unity_ad_listener"), "object=ApplovinCustomEvents");
  EXPECT_TRUE(ads.facebook().initialized());
  // Test mode takes the network's published test units.
  EXPECT_EQ(last_args(ads.admob(), "InterstitialAd.load_ad"),
            std::string("unit=") + AdsManager::TEST_INTERSTITIAL_UNIT + ", npa=1");
  EXPECT_EQ(last_args(ads.admob(), "AdLoader.create"),
            std::string("unit=") + AdsManager::TEST_NATIVE_UNIT + ", unified_native=true");
  const std::vector<std::string> order = {"Initialization of All ads",
                                          "InitializeGoogleMobileAds At Adsmanager",
                                          "Create Chartboost At Adsmanager",
                                          "Cache_ChartBoostAds At Adsmanager",
                                          "Request Interstitial At Adsmanager",
                                          "Request Native Admob At Adsmanager",
                                          "InitApplovin Interstitial At Adsmanager",
                                          "Loading interstitial ad At Adsmanager",
                                          "InitUnityAd At AdsManager"};
  // Keeps just the lines that equal an entry of order, in the order they were logged. Other lines
  // do not disturb the comparison, but a step that runs twice adds an entry and fails it.
  std::vector<std::string> seen;
  for (const LogLine& l : Log::captured())
    if (std::find(order.begin(), order.end(), l.text) != order.end()) seen.push_back(l.text);
  EXPECT_EQ(seen, order);
  EXPECT_FALSE(Log::contains("secret-signature"));
}

TEST(Consent, AManagerMadeOnDemandInALaterSceneDoesNotLeaveIt) {
  AdsWorld ads;
  // Puts the running "test-scene" second in the build order. The manager is then not in the first
  // scene, which is what should keep it from moving on.
  ads.w->set_build_order({"first", "test-scene", "AdTest"});
  ads.store_consent(1);
  ads.w.load(R"({"objects": [{"name": "Menu"}]})");
  AdsManager* m = AdsManager::instance();
  ASSERT_NE(m, nullptr);
  ads.w.step(1);
  // The delayed SceneLoad call is scheduled here too. It runs within the 4 seconds below and
  // leaves the scene unchanged, but the banner is still set up.
  EXPECT_TRUE(m->is_invoking("SceneLoad"));
  ads.w.run_for(4);
  EXPECT_FALSE(m->is_invoking("SceneLoad"));
  EXPECT_EQ(ads.w->scene_name(), "test-scene") << "the player stays where they are";
  EXPECT_TRUE(ads.facebook().record().count("AdView.create") > 0) << "the banner still comes";
}

TEST(Consent, TheConsentSceneAsksThroughItsButtonsAndMovesOn) {
  AdsWorld ads;
  ads.w->set_build_order({"Consent", "AdTest"});
  ASSERT_TRUE(ads.w->load_scene_now("Consent"));
  ads.w.step(1);
  Object* dialog = ads.w.get("/ConsentCanvas/ConsentDialog");
  ASSERT_TRUE(dialog && dialog->active_in_hierarchy());
  Ui& ui = ads.w->system<Ui>();
  // The layout is brought up to date before the button's screen point is asked for, and no frame
  // passes before the click, so the point still matches.
  ui.layout();
  Vec2 at;
  ASSERT_TRUE(ui.screen_point_of(*ads.w.get("/ConsentCanvas/ConsentDialog/Decline"), at));
  EXPECT_TRUE(ui.click(at));
  EXPECT_EQ(ads.stored_consent(), 0);
  EXPECT_FALSE(dialog->active_self());
  // 3.1 seconds is just past the delay, which is the same after a click as after a direct call.
  ads.w.run_for(3.1f);
  EXPECT_EQ(ads.w->scene_name(), "AdTest");
  ASSERT_NE(AdsManager::Instance, nullptr);
  EXPECT_TRUE(AdsManager::Instance->applovinAndroidKey.empty()) << "no built-in key";
}

}  // namespace
}  // namespace wh::test
