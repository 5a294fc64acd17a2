// What the player sees of the ads through the UI: banner strips where the
// networks put them, the full-screen ad that covers the game's own UI and
// closes only once its close button is there, the review card, and the
// native ad panel filled at the frame after the ad arrived.
#include <gtest/gtest.h>

#include "ads/ad_image_view.hpp"
#include "ads/ad_overlay_view.hpp"
#include "ads_test_support.hpp"
#include "platform/services/review_service.hpp"
#include "platform/ui/text.hpp"
#include "platform/ui/ui.hpp"

namespace wh::test {
namespace {

// The tests look at ads from the player's side: they find the objects the overlay view keeps under
// the manager, measure them in screen pixels and click at screen points, so that the UI decides
// who gets the press. State passes from the simulated ad stage or the review service to the view
// when a frame runs, and so most checks follow a step. The native ad tests use a panel of the
// scene instead, which the manager fills itself.
AdOverlayView& overlay_view(AdsWorld& ads) {
  return *ads.w.get("/Adsmanager/AdOverlay")->get_component<AdOverlayView>();
}

// Gives a point on the screen where the object can be clicked. The layout is brought up to date
// first, since objects may have appeared or moved since the last frame. An object that is not
// drawn fails the test and gives (-1, -1); EXPECT is used because ASSERT cannot return from a
// function with a value.
Vec2 point_of(AdsWorld& ads, Object& o) {
  Ui& ui = ads.w->system<Ui>();
  ui.layout();
  Vec2 at{-1, -1};
  EXPECT_TRUE(ui.screen_point_of(o, at)) << o.path() << " is not drawn";
  return at;
}

// A game screen under the ads: one full-screen button (it asks for a review).
constexpr const char* GAME_UI = R"({"name": "GameUi", "components": [{"type": "Canvas"}],
  "children": [{"name": "Pause", "components": [{"type": "Image"}, {"type": "Button",
  "onClick": [{"target": "Adsmanager", "component": "AdsManager", "operation": "InAppReview"}]}]}]})";

TEST(AdOverlay, BannerStripsSitWhereTheNetworksPutThemAndTakePresses) {
  AdsWorld ads;
  ads.fill(EVERY_NETWORK, true, 0.2f);
  SceneOptions o;
  o.settings["debugLogEnable"] = true;
  o.settings["Admob_BannerPosition"] = int(AdmobAdPosition::Bottom);
  AdsManager& m = ads.start(o);
  AdOverlayView& view = overlay_view(ads);
  Ui& ui = ads.w->system<Ui>();
  // One banner at a time: the facebook one, then the Admob one in its place.
  for (const AdNetwork network : {AdNetwork::Facebook, AdNetwork::Admob}) {
    SCOPED_TRACE(ad_network_name(network));
    if (network == AdNetwork::Facebook)
      m.LoadBanner_FB();
    else
      m.RequestBanner_Admob();
    ads.w.run_for(0.5f);
    // Still one in the second round: the Admob banner takes the place of the facebook one instead
    // of joining it.
    ASSERT_EQ(view.banner_count(), 1u);
    const BannerModel& b = ads.stage().banners()[0];
    ASSERT_EQ(b.network, network);
    Object* strip = view.banner_object(b.id);
    ASSERT_NE(strip, nullptr);
    ui.layout();
    UiBox box;
    ASSERT_TRUE(ui.box_of(*strip, box));
    // The box is in the canvas's own units, so its corners are converted to pixels before they are
    // compared with the 1280 by 720 screen. Y grows upwards: the top edge is 720 and the bottom
    // edge 0.
    const Vec2 bottom_left = box.to_screen.apply(box.min), top_right = box.to_screen.apply(box.max);
    // The height is fixed in canvas units, so in pixels it follows the scale: at a scale of 1.5
    // the strip would be 75 pixels high.
    EXPECT_NEAR(top_right.y - bottom_left.y, 50 * box.canvas_scale, 0.5f) << "50 units high";
    EXPECT_NEAR(top_right.x - bottom_left.x, 1280, 0.5f) << "the screen's width";
    if (network == AdNetwork::Facebook)
      EXPECT_NEAR(top_right.y, 720, 0.5f) << "facebook at the top";
    else
      EXPECT_NEAR(bottom_left.y, 0, 0.5f) << "Admob at the bottom";
    EXPECT_EQ(strip->find_child("Label")->get_component<Text>()->text,
              "Test Ad - " + std::string(ad_network_name(network)));
    if (network == AdNetwork::Facebook) {
      // The click returns true as soon as the UI has taken it; the network's own event is logged
      // in the frames that follow.
      EXPECT_TRUE(ui.click(point_of(ads, *strip)));
      ads.w.step(2);
      EXPECT_TRUE(Log::contains("Banner clicked."));
    }
  }

  m.HideBanner();
  ads.w.step(2);
  EXPECT_EQ(view.banner_count(), 0u);
}

// The game's button lies under the ad and would ask for a review, so the number of review requests
// shows whether a press got through.
TEST(AdOverlay, AFullScreenAdCoversTheGameAndClosesOnlyOnceItsButtonShows) {
  AdsWorld ads;
  ads.fill(EVERY_NETWORK, true, 0.2f);
  SceneOptions o;
  o.settings["debugLogEnable"] = true;
  // The manager's scene is taken apart as JSON so that the game's canvas can be added before
  // loading.
  nlohmann::json scene = nlohmann::json::parse(manager_scene(o));
  scene["objects"].push_back(nlohmann::json::parse(GAME_UI));
  ads.w.load(scene.dump());
  ads.w.step(1);
  AdsManager& m = ads.manager();
  ads.w.run_for(0.5f);
  m.ShowInterstitial_FB();
  ads.w.step(1);
  AdOverlayView& view = overlay_view(ads);
  ASSERT_TRUE(view.full_screen()->active_in_hierarchy());
  EXPECT_EQ(view.full_screen()->find_child("Label")->get_component<Text>()->text,
            "Test Ad - facebook");
  EXPECT_FALSE(view.close_button()->active_self());
  EXPECT_TRUE(ads_overlay_active());

  // The game's button under the ad gets nothing; the press goes to the ad.
  Ui& ui = ads.w->system<Ui>();
  // The point is that of the game's button, yet the click is taken by the ad above it. The two
  // checks below tell the cases apart: no review request, but a click on the interstitial.
  EXPECT_TRUE(ui.click(point_of(ads, *ads.w.get("/GameUi/Pause"))));
  ads.w.step(2);
  EXPECT_EQ(ads.w->system<ReviewService>().requests(), 0);
  EXPECT_TRUE(Log::contains("Interstitial ad clicked."));

  // Together with the few frames already run this stays short of 2 seconds; the 0.6 seconds that
  // follow bring it past 2.1, and the button must be there.
  ads.w.run_for(1.5f);
  EXPECT_FALSE(view.close_button()->active_self()) << "not before 2 seconds";
  ads.w.run_for(0.6f);
  ASSERT_TRUE(view.close_button()->active_in_hierarchy());
  EXPECT_TRUE(ui.click(point_of(ads, *view.close_button())));
  ads.w.step(2);
  EXPECT_FALSE(ads_overlay_active());
  EXPECT_FALSE(view.full_screen()->active_self());
  EXPECT_TRUE(Log::contains("Interstitial ad did close."));
}

// The card's state belongs to the review service and the view only follows it. The press therefore
// changes the service at once, while the card's object goes away at the next frame.
TEST(AdOverlay, TheReviewCardShowsAndIsDismissedByItsButton) {
  AdsWorld ads;
  AdsManager& m = ads.start();
  m.InAppReview();
  ads.w.step(3);
  AdOverlayView& view = overlay_view(ads);
  ASSERT_TRUE(view.review_card()->active_in_hierarchy());
  Object* dismiss = view.review_card()->find_child("Card/Dismiss");
  ASSERT_NE(dismiss, nullptr);
  EXPECT_TRUE(ads.w->system<Ui>().click(point_of(ads, *dismiss)));
  EXPECT_FALSE(ads.w->system<ReviewService>().card().visible);
  EXPECT_TRUE(ads.w->system<ReviewService>().card().dismissed);
  ads.w.step(1);
  EXPECT_FALSE(view.review_card()->active_self());
}

// ---- native ad --------------------------------------------------------------------------

constexpr const char* NATIVE_PANEL = R"({"name": "Native", "components": [{"type": "Canvas"}],
  "children": [{"name": "Panel", "active": false, "children": [
    {"name": "Icon", "components": [{"type": "AdImageView"}]},
    {"name": "Logo", "components": [{"type": "AdImageView"}]},
    {"name": "Headline", "components": [{"type": "Text"}]},
    {"name": "Action", "components": [{"type": "Text"}]},
    {"name": "Advertiser", "components": [{"type": "Text"}]}]}]})";

// Puts up a manager whose native ad fields point at the parts of the panel by their scene paths.
// The caller's settings are kept, apart from these six, which are overwritten.
AdsManager& start_with_native_panel(AdsWorld& ads, nlohmann::json settings = {}) {
  SceneOptions o;
  // A caller that gives no settings passes a null JSON value, which becomes an empty object here.
  o.settings = settings.is_null() ? nlohmann::json::object() : settings;
  o.settings["adNativePanel"] = "Native/Panel";
  o.settings["adIcon"] = "Native/Panel/Icon";
  o.settings["adChoices"] = "Native/Panel/Logo";
  o.settings["adHeadline"] = "Native/Panel/Headline";
  o.settings["adCallToAction"] = "Native/Panel/Action";
  o.settings["adAdvertiser"] = "Native/Panel/Advertiser";
  nlohmann::json scene = nlohmann::json::parse(manager_scene(o));
  scene["objects"].push_back(nlohmann::json::parse(NATIVE_PANEL));
  ads.w.load(scene.dump());
  ads.w.step(1);
  return ads.manager();
}

// Follows one native ad from before its arrival until it is shown. Filling the panel and showing
// it are separate: the texts are put in while the panel is still hidden, and a later show call
// makes it visible.
TEST(NativeAd, FillsThePanelOnceAtTheFrameAfterItArrives) {
  AdsWorld ads;
  ads.fill(EVERY_NETWORK, true, 0.2f);
  AdsManager& m = start_with_native_panel(ads);
  Object* panel = m.adNativePanel.get();
  m.ShowNativeAd_Admob(true);
  EXPECT_FALSE(panel->active_self()) << "no native ad yet";
  ads.w.run_for(0.5f);
  ASSERT_NE(m.adNative, nullptr);
  // This flag means that an ad has arrived and waits to be put into the panel. Together with the
  // ad itself being there, false means that the filling is done.
  EXPECT_FALSE(m.nativeLoaded) << "put into the panel already";
  EXPECT_EQ(m.adHeadline->text, m.adNative->headline());
  EXPECT_EQ(m.adCallToAction->text, m.adNative->call_to_action());
  EXPECT_EQ(m.adAdvertiser->text, "Test Advertiser");
  EXPECT_TRUE(m.adIcon->has_image());
  EXPECT_EQ(m.adChoices->image().width, 16);
  // The parts are registered with the ad in a fixed order: icon, logo, headline, call to action,
  // advertiser.
  const ObjRef* parts = m.adNative->registered();
  EXPECT_EQ(parts[0].get(), &m.adIcon->object());
  EXPECT_EQ(parts[1].get(), &m.adChoices->object());
  EXPECT_EQ(parts[2].get(), &m.adHeadline->object());
  EXPECT_EQ(parts[3].get(), &m.adCallToAction->object());
  EXPECT_EQ(parts[4].get(), &m.adAdvertiser->object());
  // Filling reads the headline from the SDK, so a count that stays the same over five more frames
  // shows that the panel is not filled again at each of them.
  const int reads = ads.admob().record().count("NativeAd.get_headline_text");
  ads.w.step(5);
  EXPECT_EQ(ads.admob().record().count("NativeAd.get_headline_text"), reads) << "filled once";

  m.ShowNativeAd_Admob(true);
  EXPECT_TRUE(panel->active_self());
  // With the network off, even a call that asks to show the panel hides it, although the ad is
  // still loaded.
  m.Enable_AdmobAdNetwork = false;
  m.ShowNativeAd_Admob(true);
  EXPECT_FALSE(panel->active_self()) << "hidden with Admob off";
}

// The switch stops the filling, not the loading: the ad arrives, its waiting flag stays set, and
// no headline is read from the SDK.
TEST(NativeAd, IsNeverFilledWithTheNativeSwitchOff) {
  AdsWorld ads;
  ads.fill(EVERY_NETWORK, true, 0.2f);
  AdsManager& m = start_with_native_panel(ads, {{"Enable_AdmobAdNetwork_NativeAd", false}});
  ads.w.run_for(1);
  EXPECT_NE(m.adNative, nullptr);
  EXPECT_TRUE(m.nativeLoaded) << "it waits";
  EXPECT_TRUE(m.adHeadline->text.empty());
  EXPECT_EQ(ads.admob().record().count("NativeAd.get_headline_text"), 0);
}

}  // namespace
}  // namespace wh::test
