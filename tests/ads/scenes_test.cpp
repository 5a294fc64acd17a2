// The first scene and the manager's template as the program ships them: the
// manager with its listeners and native panel, the settings it carries, and
// credentials that stay out of the state dump and the log.
#include <gtest/gtest.h>

#include "ads/ad_image_view.hpp"
#include "ads/admob_event.hpp"
#include "ads/chartboost_event.hpp"
#include "ads/unity_ads_event_listener.hpp"
#include "ads_test_support.hpp"
#include "platform/ui/text.hpp"

namespace wh::test {
namespace {

// Three roads lead to a manager here: loading the Consent scene by name, asking for an instance in
// a scene that holds none, and starting a world with settings of the test's own. Each test builds
// a fresh AdsWorld, lets it run, and then reads the manager's fields, the kits' call records, the
// log or the state dump.
TEST(ConsentScene, HoldsTheManagerWithItsListenersAndSettings) {
  AdsWorld ads;
  ads.w->set_build_order({"Consent", "AdTest"});
  ASSERT_TRUE(ads.w->load_scene_now("Consent"));
  ads.w.step(1);
  AdsManager& m = ads.manager();
  EXPECT_EQ(m.object().name(), "Adsmanager");
  EXPECT_NE(m.unityAdEventListener.get(), nullptr) << "found below the manager at creation";
  EXPECT_NE(AdmobEvent::instance, nullptr);
  EXPECT_NE(ChartboostEvent::instance, nullptr);
  EXPECT_NE(ads.w->find("ApplovinCustomEvents"), nullptr);
  EXPECT_FALSE(m.admob_Android_appId.empty());
  EXPECT_FALSE(m.rateUsLink_Android.empty());
  EXPECT_FALSE(m.moreAppsLink_Android.empty());
  EXPECT_FALSE(m.PrivacyPloicyURL_Android.empty());
  EXPECT_TRUE(m.applovinAndroidKey.empty());
  // A single check covers six references: one left unset fails it, though the message won't say
  // which.
  EXPECT_TRUE(m.adNativePanel && m.adIcon && m.adChoices && m.adHeadline && m.adCallToAction &&
              m.adAdvertiser);
  // Exactly one registration: none would leave the listener deaf, and two would fail here as well.
  EXPECT_EQ(ads.unity().record().count("add_listener"), 1);
}

TEST(ConsentScene, TheManagerMadeFromTheTemplateHasItsListenersToo) {
  AdsWorld ads;
  // The only object is an unrelated one, so instance() has to produce the manager itself.
  ads.w.load(R"({"objects": [{"name": "Somewhere"}]})");
  AdsManager* m = AdsManager::instance();
  ASSERT_NE(m, nullptr);
  EXPECT_NE(m->unityAdEventListener.get(), nullptr);
  EXPECT_NE(AdmobEvent::instance, nullptr);
  ads.fill(EVERY_NETWORK, true, 0.2f);
  ads.w.run_for(0.5f);
  EXPECT_FALSE(Log::contains(LogLevel::Warning, "applovin kit")) << "its events are received";
}

TEST(Credentials, StayOutOfTheStateDumpAndTheLog) {
  AdsWorld ads;
  SceneOptions o;
  o.settings = {{"applovinAndroidKey", "AK-0123456789abcdefghij"},
                {"chartboost_Android_App_Signature", "SIG-0123456789"},
                {"debugLogEnable", true}};
  AdsManager& m = ads.start(o);
  EXPECT_EQ(m.applovinAndroidKey, "AK-0123456789abcdefghij") << "read from the scene";
  m.SetGDPRActivation(true);
  ads.w.run_for(1);
  const std::string dump = ads.w->dump_json();
  // Only the start of each value is searched for, so a dump that cut off the tail of the key would
  // still be caught.
  EXPECT_EQ(dump.find("AK-0123456789"), std::string::npos);
  EXPECT_EQ(dump.find("SIG-0123456789"), std::string::npos);
  // Without this check the two above would also pass if the dump left the field out altogether.
  EXPECT_NE(dump.find("applovinAndroidKey"), std::string::npos) << "the field is listed as set";
  EXPECT_FALSE(Log::contains("AK-0123456789"));
  EXPECT_FALSE(Log::contains("SIG-0123456789"));
  // Both values contain the digits 0123456789, so one search finds either credential in either
  // kit's record. The casts give the list a single element type.
  for (AdKit* kit : {static_cast<AdKit*>(&ads.applovin()), static_cast<AdKit*>(&ads.chartboost())})
    EXPECT_EQ(kit->record().text().find("0123456789"), std::string::npos);
}

}  // namespace
}  // namespace wh::test
