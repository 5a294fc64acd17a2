// The ad test panel: its operations forward to the manager, its switches
// invert the manager's flags, its scene buttons step through the build
// order, and the panel scene shows each kit's call record live.
#include <gtest/gtest.h>

#include <set>

#include "ads/ad_call_record_view.hpp"
#include "ads/ad_switch_label.hpp"
#include "ads/ads_buttoncalling.hpp"
#include "ads_test_support.hpp"
#include "platform/ui/button.hpp"
#include "platform/ui/text.hpp"
#include "platform/ui/ui.hpp"

namespace wh::test {
namespace {

// Drives the panel component in two ways, by calling its methods directly and, in the AdTest
// scene, by clicking at screen points. Results are read from the manager's flags, the kits' call
// records, the scene's name and the texts on screen. ToggleCase pairs a panel method with the
// manager flag it should flip, so that one loop can test five switches. Scene changes and texts
// are checked only after the world has stepped.
struct ToggleCase {
  const char* name;
  void (AdsButtoncalling::*toggle)();
  bool AdsManager::*flag;
};

TEST(AdTestPanel, EachSwitchTwiceLeavesItsFlagAsItWas) {
  const ToggleCase cases[] = {
      {"Admob", &AdsButtoncalling::OnAdmobToggle, &AdsManager::Enable_AdmobAdNetwork},
      {"Unity", &AdsButtoncalling::OnUnityToggle, &AdsManager::Enable_UnityAdNetwork},
      {"applovin", &AdsButtoncalling::OnApplovinToggle, &AdsManager::Enable_ApplovinAdNetwork},
      {"chartboost", &AdsButtoncalling::OnChartboostToggle,
       &AdsManager::Enable_ChartboostAdNetwork},
      {"facebook", &AdsButtoncalling::OnFacebookToggle, &AdsManager::Enable_FaceBookAdNetwork},
  };
  AdsWorld ads;
  AdsManager& m = ads.start();
  AdsButtoncalling* panel = ads.w->create_object("Panel")->add_component<AdsButtoncalling>();
  for (const ToggleCase& c : cases) {
    // Starting from both values catches a toggle that merely sets one: from true the flag must
    // read false and then true, from false it must read true and then false.
    for (bool before : {true, false}) {
      // Member access binds tighter than .*, so this reads m.*(c.flag). The calls below need their
      // parentheses because a call binds tighter than ->*.
      m.*c.flag = before;
      (panel->*c.toggle)();
      EXPECT_EQ(m.*c.flag, !before) << c.name;
      (panel->*c.toggle)();
      EXPECT_EQ(m.*c.flag, before) << c.name;
    }
  }
}

TEST(AdTestPanel, FacebookBannerButtonWithTheNetworkOffReleasesTheBannerAndLoadsNone) {
  AdsWorld ads;
  ads.fill(EVERY_NETWORK, true, 0.2f);
  AdsManager& m = ads.start();
  AdsButtoncalling* panel = ads.w->create_object("Panel")->add_component<AdsButtoncalling>();
  panel->ShowFBBanner();
  ads.w.run_for(0.5f);
  ASSERT_EQ(ads.stage().banners().size(), 1u);
  // Keeps a handle of its own on the first banner, so that disposed() can still be asked after the
  // second ShowFBBanner() has released it.
  auto banner = AdsManager::adView_FBbanner;
  panel->OnFacebookToggle();
  EXPECT_FALSE(m.Enable_FaceBookAdNetwork);
  panel->ShowFBBanner();
  EXPECT_TRUE(banner->disposed());
  EXPECT_TRUE(ads.stage().banners().empty());
  // The one creation is from the first press; a count of 2 would mean the second press built a
  // banner with the network off.
  EXPECT_EQ(ads.facebook().record().count("AdView.create"), 1);
}

TEST(AdTestPanel, TheUnityBannerSequenceEndsWithThePanel) {
  AdsWorld ads;
  ads.fill(EVERY_NETWORK, false, 0.2f);
  ads.start();
  Object* holder = ads.w->create_object("Panel");
  AdsButtoncalling* panel = holder->add_component<AdsButtoncalling>();
  panel->ShowUnityBanner();
  ads.w.run_for(1);
  const int asks = ads.unity().record().count("is_ready");
  // At least two asks within a second show that the sequence repeats. Had it asked only once, an
  // unchanged count later would prove nothing.
  EXPECT_GE(asks, 2);
  ads.w->destroy(holder);
  // Runs twice as long as the stretch that gave two or more asks, so a sequence still alive would
  // have had time to raise the count.
  ads.w.run_for(2);
  EXPECT_EQ(ads.unity().record().count("is_ready"), asks) << "stopped with the panel's object";
}

TEST(AdTestPanel, SceneButtonsStepThroughTheBuildOrderAndStopAtItsEnds) {
  AdsWorld ads;
  // The loaded scene goes by the name test-scene, which puts the panel at build index 0, with
  // AdTest at index 1 as the last.
  ads.w->set_build_order({"test-scene", "AdTest"});
  ads.w.load(R"({"objects": [{"name": "Panel", "components": [{"type": "AdsButtoncalling"}]}]})");
  AdsButtoncalling* panel = ads.w.get("Panel")->get_component<AdsButtoncalling>();
  panel->PrevScene();  // nothing before the first scene
  ads.w.step(1);
  EXPECT_EQ(ads.w->scene_name(), "test-scene");
  // The scene's name alone can't tell a step that was held back from a load that was tried and
  // failed; the log can.
  EXPECT_FALSE(Log::contains(LogLevel::Error, "no scene at build index"));
  panel->NextScene();
  ads.w.step(1);
  EXPECT_EQ(ads.w->scene_name(), "AdTest");
  // The old pointer belongs to the scene just left, so the panel is looked up again in the new
  // one.
  panel = ads.w->find_component<AdsButtoncalling>();
  ASSERT_NE(panel, nullptr);
  panel->NextScene();  // nothing after the last
  ads.w.step(1);
  EXPECT_EQ(ads.w->scene_name(), "AdTest");
  EXPECT_FALSE(Log::contains(LogLevel::Error, "no scene at build index"));
}

TEST(AdTestScene, EveryOperationHasAButtonAndTheRecordsShowLive) {
  AdsWorld ads;
  ads.fill(EVERY_NETWORK, true, 0.2f);
  ads.w->set_build_order({"Consent", "AdTest"});
  ASSERT_TRUE(ads.w->load_scene_now("AdTest"));
  ads.w.step(1);
  // A set, because several controls may be bound to the same operation and one is enough.
  std::set<std::string> bound;
  std::vector<Button*> buttons;
  ads.w.get("Panel")->get_components_in_children(buttons);
  for (Button* b : buttons)
    for (const UiCall& c : b->onClick)
      if (c.component == "AdsButtoncalling") bound.insert(c.operation);
  // Goes through the type's own list of operations, so one added later without a button in the
  // scene fails here by name.
  for (const Operation& op : AdsButtoncalling::static_type().operations)
    EXPECT_TRUE(bound.count(op.name)) << "no control for " << op.name;

  // A click goes through the UI to the manager (made on demand) and its kit.
  Ui& ui = ads.w->system<Ui>();
  ui.layout();
  Vec2 at;
  ASSERT_TRUE(ui.screen_point_of(*ads.w.get("/Panel/ShowFBBanner"), at));
  EXPECT_TRUE(ui.click(at));
  ASSERT_NE(AdsManager::Instance, nullptr);
  // Looking at the front of the record also shows that nothing called this kit before the click.
  EXPECT_EQ(ads.facebook().record().calls().front().name, "AdView.create") << "the click's call";
  ads.w.step(1);
  Text* record = ads.w.get("/Panel/Recordfacebook/Text")->get_component<Text>();
  // A reference, so the size and the newest call read below are those of the record after the
  // step, the same ones the view should be showing.
  const AdCallRecord& calls = ads.facebook().record();
  // Searching backwards from position 0 can match only at the very start, so this tests that the
  // text begins with the heading.
  EXPECT_EQ(record->text.rfind("facebook: " + std::to_string(calls.size()) + " calls\n", 0), 0u)
      << record->text;
  const AdCall& newest = calls.calls().back();
  EXPECT_NE(record->text.find(newest.name + "(" + newest.args + ")"), std::string::npos)
      << record->text;

  // The switch labels follow the flags.
  Text* label = ads.w.get("/Panel/OnAdmobToggle/Label")->get_component<Text>();
  EXPECT_EQ(label->text, "Admob: on");
  ASSERT_TRUE(ui.screen_point_of(*ads.w.get("/Panel/OnAdmobToggle"), at));
  ui.click(at);
  ads.w.step(1);
  EXPECT_FALSE(AdsManager::Instance->Enable_AdmobAdNetwork);
  EXPECT_EQ(label->text, "Admob: off");
}

TEST(AdTestScene, TheRecordViewShowsTheNewestCalls) {
  AdsWorld ads;
  ads.w.load(R"({"objects": [{"name": "V", "components": [
      {"type": "Text"}, {"type": "AdCallRecordView", "network": "chartboost", "lines": 2,
       "text": "V"}]}]})");
  // Three calls against a view of two lines: the heading still counts all 3, while A drops out and
  // B and C stay.
  ads.chartboost().cache_interstitial("A");
  ads.chartboost().cache_interstitial("B");
  ads.chartboost().cache_interstitial("C");
  ads.w.step(1);
  const std::string text = ads.w.get("V")->get_component<Text>()->text;
  EXPECT_EQ(text.rfind("chartboost: 3 calls\n", 0), 0u) << text;
  EXPECT_EQ(text.find("location=A"), std::string::npos);
  EXPECT_NE(text.find("location=B"), std::string::npos);
  EXPECT_NE(text.find("location=C"), std::string::npos);
  // A network name the view doesn't know must be reported while the scene loads, with a message
  // that says so.
  EXPECT_NE(ads.w
                .load_error(R"({"objects": [{"name": "V", "components": [
      {"type": "Text"}, {"type": "AdCallRecordView", "network": "adcolony", "text": "V"}]}]})")
                .find("unknown network"),
            std::string::npos);
}

}  // namespace
}  // namespace wh::test
