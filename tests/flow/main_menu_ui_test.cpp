// The main menu on its own scene, used as a player uses it: taps and clicks
// through the UI, the back key through the input service.
#include <gtest/gtest.h>

#include <climits>
#include <cmath>
#include <fstream>
#include <sstream>

#include "ads/ad_overlay_view.hpp"
#include "ads/ads_manager.hpp"
#include "flow/main_menu_ui.hpp"
#include "flow/preferences.hpp"
#include "menu_fixture.hpp"
#include "platform/audio/audio_listener.hpp"
#include "platform/core/log.hpp"
#include "platform/core/world.hpp"
#include "platform/render/quality.hpp"
#include "platform/render/render_fixture.hpp"
#include "platform/services/ad_stage.hpp"
#include "platform/services/url_opener.hpp"
#include "platform/store/store.hpp"
#include "platform/tween/tweener.hpp"
#include "platform/ui/slider.hpp"
#include "platform/ui/text.hpp"
#include "platform/ui/ui.hpp"

namespace wh::test {
namespace {

// Enters the main menu scene, works its buttons and keys, and checks the effects on the panels,
// the store, the sound, the graphics level and the ad manager. Each test enters the menu itself,
// because some must first leave a paused clock or an edited count for the start to deal with. Both
// pop-up panels follow one pattern: the shade appears at once while the panel grows from scale 0,
// and on closing the shade goes only after the panel has shrunk, so checks wait for the tween.
// Link tests swap the desktop's opener for a small shell script.
constexpr const char* EXIT_BG = "Canvas/ExitBg";
constexpr const char* EXIT_PANEL = "Canvas/ExitBg/ExitPanel";
constexpr const char* SETTINGS_PANEL = "Canvas/SettingsBg/SettingsPanel";
constexpr const char* SLIDER = "Canvas/SettingsBg/SettingsPanel/Graphics/QualitySlider";
constexpr const char* SOUND_ON = "Canvas/SettingsBg/SettingsPanel/Sound/SoundOnBtn";
constexpr const char* SOUND_OFF = "Canvas/SettingsBg/SettingsPanel/Sound/SoundOffBtn";

class MainMenu : public ::testing::Test {
 protected:
  void SetUp() override { start_fresh_run(w); }

  void enter_menu() { enter(w, "MainMenu"); }
  // Looked up on each call because entering the menu again replaces the scene and its component.
  // Valid only once the menu is loaded.
  MainMenuUI& menu() { return *find_path(w.world(), "Menu")->get_component<MainMenuUI>(); }
  // Reads x alone, which is enough as long as the panels are scaled evenly on all axes.
  float scale_of(const char* path) { return find_path(w.world(), path)->node().local_scale().x; }
  Slider& slider() { return *find_path(w.world(), SLIDER)->get_component<Slider>(); }
  void open_settings() {
    // A failed ASSERT here returns from this helper only; the calling test carries on and fails at
    // its later checks.
    ASSERT_TRUE(tap(w, "Canvas/SideButtons/Settings"));
    w.run_for(0.5f);
  }

  TestWorld w;
};

TEST_F(MainMenu, EachStartReleasesALevelsPauseCountsTheVisitAndAsksForTheBanner) {
  // As a level's result panel leaves things: audio paused, clock stopped.
  AudioListener::set_pause(true);
  // Were the clock left stopped, the menu's timed work, such as the banner request below, would
  // not come due.
  w->clock().set_time_scale(0);
  enter_menu();
  EXPECT_FALSE(AudioListener::pause());
  EXPECT_FLOAT_EQ(w->clock().time_scale(), 1.0f);
  EXPECT_FALSE(active(w.world(), "Canvas/TemporaryLoading"));
  // One start gives 2, so a store without the key counts from 1; the two further starts below
  // bring it to 4.
  EXPECT_EQ(store_of(w.world()).get("rateUs"), 2);

  ASSERT_NE(AdsManager::Instance, nullptr) << "the menu made the ad manager";
  // Switched on only now, since the menu's start is what creates the manager.
  log_ad_requests();
  // The request must fall between 0.4 and 0.6 s after the start.
  w.run_for(0.4f);
  EXPECT_EQ(Log::count("ShowBanner At Adsmanager"), 0);
  w.run_for(0.2f);
  EXPECT_EQ(Log::count("ShowBanner At Adsmanager"), 1) << "half a second after the start";

  enter_menu();
  enter_menu();
  EXPECT_EQ(store_of(w.world()).get("rateUs"), 4) << "three starts on a fresh store";
}

TEST_F(MainMenu, TheCountOfStartsStopsAtItsMaximum) {
  store_of(w.world()).set("rateUs", INT_MAX);  // an edited file: one more would overflow
  enter_menu();
  // The second start shows that the count stays at its maximum once there, and is not merely cut
  // down to it once.
  enter_menu();
  EXPECT_EQ(store_of(w.world()).get("rateUs"), Preferences::MAX_RATE_US);
}

// Under a full-screen ad the keys go nowhere: neither the back key nor Return
// on the focused Play button reaches the menu beneath; only the ad's close does.
TEST_F(MainMenu, KeysDoNothingUnderAFullScreenAd) {
  enter_menu();
  AdStage& stage = w->system<AdStage>();
  ASSERT_TRUE(stage.open_overlay(OverlayModel{}, {}));
  press_key(w, Key::Escape);
  press_key(w, Key::Return);
  // Time for a late reaction to either key, a panel opening or a scene change, to show itself.
  w.run_for(1);
  EXPECT_FALSE(active(w.world(), EXIT_BG));
  EXPECT_EQ(w->scene_name(), "MainMenu");
  EXPECT_EQ(clicks(w.world()), 0);

  // The close button takes a press only after this wait. The second already spent makes the total
  // longer than needed.
  w.run_for(AdStage::CLOSE_BUTTON_SECONDS);
  ASSERT_TRUE(stage.press_close());
  // A frame for the closing to take effect before the key is pressed again; this time the same key
  // must work.
  w.step();
  press_key(w, Key::Escape);
  EXPECT_TRUE(active(w.world(), EXIT_BG)) << "the keys are back once the ad is closed";
}

TEST_F(MainMenu, BackKeyOpensTheExitPanelAndAgainReplaysTheClickAndTheTween) {
  enter_menu();
  EXPECT_FALSE(active(w.world(), EXIT_BG));
  // A closed panel rests at scale 0, from which the opening tween grows it.
  EXPECT_FLOAT_EQ(scale_of(EXIT_PANEL), 0.0f);
  press_key(w, Key::Escape);
  EXPECT_TRUE(active(w.world(), EXIT_BG));
  EXPECT_EQ(clicks(w.world()), 1);
  w.run_for(0.35f);
  EXPECT_FLOAT_EQ(scale_of(EXIT_PANEL), 1.0f);

  // Knock the panel off its size: a second press must tween it back.
  find_path(w.world(), EXIT_PANEL)->node().set_local_scale(Vec3(0.5f));
  press_key(w, Key::Escape);
  EXPECT_EQ(clicks(w.world()), 2);
  // Read straight after the key press: the tween has begun but cannot have finished, so the scale
  // lies strictly between 0.5 and 1.
  EXPECT_GT(scale_of(EXIT_PANEL), 0.5f);
  EXPECT_LT(scale_of(EXIT_PANEL), 1.0f) << "on its way, not set at once";
  w.run_for(0.35f);
  EXPECT_FLOAT_EQ(scale_of(EXIT_PANEL), 1.0f);

  // "No" closes it; the shade goes once the panel has shrunk away.
  ASSERT_TRUE(tap(w, "Canvas/ExitBg/ExitPanel/No"));
  EXPECT_EQ(clicks(w.world()), 3);
  EXPECT_TRUE(active(w.world(), EXIT_BG));
  // Covers the shrinking tween; the shade is hidden at its end, so both are checked after the same
  // wait.
  w.run_for(0.35f);
  EXPECT_FLOAT_EQ(scale_of(EXIT_PANEL), 0.0f);
  EXPECT_FALSE(active(w.world(), EXIT_BG));

  // The exit button opens it too, and "Yes" quits without a click.
  ASSERT_TRUE(mouse_click(w, "Canvas/ExitButton"));
  w.run_for(0.35f);
  EXPECT_TRUE(active(w.world(), EXIT_BG));
  const int before = clicks(w.world());
  ASSERT_TRUE(tap(w, "Canvas/ExitBg/ExitPanel/Yes"));
  // Quitting only raises a flag, so the test can go on to check the click count.
  EXPECT_TRUE(w->app().quit_requested);
  EXPECT_EQ(clicks(w.world()), before);
}

TEST_F(MainMenu, ReopeningWhileThePanelClosesKeepsItOpen) {
  enter_menu();
  menu().ExitPan(1);
  w.run_for(0.35f);
  menu().ExitPan(0);
  // The close is interrupted part way. Its hiding of the shade is still due when the panel is
  // opened again, and the 0.5 s run below goes past that moment.
  w.run_for(0.1f);
  menu().ExitPan(1);
  w.run_for(0.5f);
  EXPECT_TRUE(active(w.world(), EXIT_BG)) << "the earlier close must not hide it";
  EXPECT_FLOAT_EQ(scale_of(EXIT_PANEL), 1.0f);

  menu().SettingsEnable();
  // Shorter than the opening takes, so here the close cuts into a panel that is still growing.
  w.run_for(0.2f);
  menu().SettingsDisable();
  w.run_for(0.1f);
  menu().SettingsEnable();
  w.run_for(0.6f);
  EXPECT_TRUE(active(w.world(), "Canvas/SettingsBg"));
  EXPECT_FLOAT_EQ(scale_of(SETTINGS_PANEL), 1.0f);
}

TEST_F(MainMenu, SettingsPanelScalesInAndOutWithItsShade) {
  enter_menu();
  EXPECT_FALSE(active(w.world(), "Canvas/SettingsBg"));
  open_settings();
  EXPECT_TRUE(active(w.world(), "Canvas/SettingsBg"));
  EXPECT_FLOAT_EQ(scale_of(SETTINGS_PANEL), 1.0f);
  ASSERT_TRUE(tap(w, "Canvas/SettingsBg/SettingsPanel/Done"));
  // One click from the Settings button that opened the panel and one from Done.
  EXPECT_EQ(clicks(w.world()), 2);
  w.run_for(0.3f);
  EXPECT_TRUE(active(w.world(), "Canvas/SettingsBg")) << "until the panel has shrunk away";
  // Brings the total to 0.45 s: the shade must go between 0.3 and 0.45 s after Done.
  w.run_for(0.15f);
  EXPECT_FALSE(active(w.world(), "Canvas/SettingsBg"));
}

TEST_F(MainMenu, QualitySliderSetsTheRenderLevelAndTheNextStartShowsIt) {
  enter_menu();
  EXPECT_EQ(slider().value, 0.0f);
  open_settings();
  // The pair is a position within the slider as fractions of its size. A tap at 0.95 of the width
  // must give exactly 1, so the value snaps to a whole step.
  ASSERT_TRUE(tap(w, SLIDER, {0.95f, 0.5f}));
  EXPECT_EQ(slider().value, 1.0f);
  EXPECT_EQ(w->app().quality_level, MainMenuUI::QUALITY_LEVEL_HIGH);
  EXPECT_EQ(store_of(w.world()).get("quality"), 1);

  // A level forces the lowest level; the menu brings the choice back.
  w->app().quality_level = 0;
  // Entering the menu again reads the stored choice, which must win over the level forced just
  // above.
  enter_menu();
  EXPECT_EQ(slider().value, 1.0f);
  EXPECT_EQ(w->app().quality_level, MainMenuUI::QUALITY_LEVEL_HIGH);

  open_settings();
  ASSERT_TRUE(tap(w, SLIDER, {0.05f, 0.5f}));
  EXPECT_EQ(slider().value, 0.0f);
  EXPECT_EQ(w->app().quality_level, MainMenuUI::QUALITY_LEVEL_LOW);
  EXPECT_EQ(store_of(w.world()).get("quality"), 0);
}

// The 3D view's resolution follows the graphics level, so the choice is seen
// in what the renderer draws, not only in the stored value.
TEST(MainMenuQuality, TheSliderChangesWhatTheRendererDraws) {
  constexpr int WIDTH = 640;
  OffscreenWorld w(WIDTH, 360);
  // Stops here if no offscreen renderer could be opened, as the rest reads its statistics.
  ASSERT_TRUE(w.opened());
  start_fresh_run(w);
  enter(w, "MainMenu");
  // Draws a frame, so that the statistics describe the menu at its present level.
  w.step();
  const float low_scale = quality_settings(MainMenuUI::QUALITY_LEVEL_LOW).render_scale;
  const float high_scale = quality_settings(MainMenuUI::QUALITY_LEVEL_HIGH).render_scale;
  // With equal scales the two width checks would pass even if the slider did nothing.
  ASSERT_LT(low_scale, high_scale);
  // The low level is expected without touching the slider, since the store is fresh. The width is
  // rounded to the nearest pixel, as a scale need not divide it evenly.
  EXPECT_EQ(w.renderer().stats().scene_width, int(std::lround(WIDTH * low_scale)));

  find_path(w.world(), "Menu")->get_component<MainMenuUI>()->SettingsEnable();
  w.run_for(0.5f);
  ASSERT_TRUE(tap(w, SLIDER, {0.95f, 0.5f}));
  w.step();
  EXPECT_EQ(w.renderer().stats().scene_width, int(std::lround(WIDTH * high_scale)));
}

TEST_F(MainMenu, SoundOffSurvivesPlayAndTheWayBack) {
  enter_menu();
  open_settings();
  EXPECT_TRUE(active(w.world(), SOUND_ON));
  EXPECT_FALSE(active(w.world(), SOUND_OFF));
  // Each button shows the present state, so tapping the "on" button turns the sound off and swaps
  // the two.
  ASSERT_TRUE(tap(w, SOUND_ON));
  EXPECT_EQ(AudioListener::volume(), 0.0f);
  EXPECT_FALSE(active(w.world(), SOUND_ON));
  EXPECT_TRUE(active(w.world(), SOUND_OFF));
  // The choice lives in the AudioListener's static volume, which outlasts a scene change; the menu
  // sets its buttons from that and not from the store.
  EXPECT_EQ(store_of(w.world()).has("sound"), false) << "the choice is not stored";

  ASSERT_TRUE(tap(w, "Canvas/SettingsBg/SettingsPanel/Done"));
  w.run_for(0.5f);
  ASSERT_TRUE(tap(w, "Canvas/Play"));
  EXPECT_EQ(w->scene_name(), "LevelSelection");
  ASSERT_TRUE(tap(w, "Canvas/ModeSelectPanel/Back"));
  EXPECT_EQ(w->scene_name(), "MainMenu");
  w.step();
  EXPECT_EQ(AudioListener::volume(), 0.0f);
  // Asks for the buttons' own flags, because the settings panel is closed after the return and
  // hides both of them.
  EXPECT_FALSE(find_path(w.world(), SOUND_ON)->active_self());
  EXPECT_TRUE(find_path(w.world(), SOUND_OFF)->active_self());

  open_settings();
  ASSERT_TRUE(tap(w, SOUND_OFF));
  EXPECT_EQ(AudioListener::volume(), 1.0f);
  EXPECT_TRUE(active(w.world(), SOUND_ON));
}

TEST_F(MainMenu, PlayShowsTheLoadingOverlayAndLeavesForLevelSelection) {
  enter_menu();
  menu().btn_Play();
  // The overlay is up as soon as the call returns, while the scene changes only in the next frame.
  EXPECT_TRUE(active(w.world(), "Canvas/TemporaryLoading"));
  EXPECT_EQ(clicks(w.world()), 1);
  w.step();
  EXPECT_EQ(w->scene_name(), "LevelSelection");
}

// Records the addresses handed to the desktop's opener.
class RecordingOpener {
 public:
  // Writes a script that appends its first argument as one line to the log. The folder must exist
  // already, and the script needs the execute permission to be started as a program.
  explicit RecordingOpener(const std::filesystem::path& dir)
      : script_(dir / "record-opener"), log_(dir / "opened.txt") {
    std::ofstream(script_) << "#!/bin/sh\necho \"$1\" >> '" << log_.string() << "'\n";
    std::filesystem::permissions(script_, std::filesystem::perms::owner_all);
  }
  const std::filesystem::path& script() const { return script_; }
  // Gives an empty string when nothing was opened, since the log appears only with the first
  // address.
  std::string opened() const {
    std::ifstream in(log_);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
  }

 private:
  std::filesystem::path script_, log_;
};

TEST_F(MainMenu, RateMoreGamesAndPrivacyOpenTheAdManagersLinks) {
  enter_menu();
  RecordingOpener rec(w.data_dir());
  UrlOpener& opener = w->system<UrlOpener>();
  // Must be set before the first tap, or the links would go to the real desktop.
  opener.settings().opener = rec.script().string();
  const AdsManager& ads = *AdsManager::Instance;
  ASSERT_FALSE(ads.rateUsLink_Android.empty());
  ASSERT_FALSE(ads.moreAppsLink_Android.empty());

  // One opener at a time: openers running side by side append in any order.
  for (const char* button : {"Rate", "MoreGames", "Privacy"}) {
    ASSERT_TRUE(tap(w, std::string("Canvas/SideButtons/") + button));
    opener.wait_all();
  }
  // One line for each button, in the order of the taps.
  EXPECT_EQ(rec.opened(), ads.rateUsLink_Android + "\n" + ads.moreAppsLink_Android + "\n" +
                              ads.PrivacyPloicyURL_Android + "\n");
  EXPECT_EQ(clicks(w.world()), 3);
}

// A desktop has nothing for a store link: the opener fails, and the player
// reads why nothing opened, for a few seconds, without the menu being held up.
TEST_F(MainMenu, ALinkThatCannotBeOpenedTellsThePlayer) {
  enter_menu();
  const std::filesystem::path script = w.data_dir() / "failing-opener";
  // The nonzero exit status is what tells the caller that the link did not open.
  std::ofstream(script) << "#!/bin/sh\nexit 4\n";
  std::filesystem::permissions(script, std::filesystem::perms::owner_all);
  UrlOpener& opener = w->system<UrlOpener>();
  opener.settings().opener = script.string();
  // The notice belongs to the ad manager's own object and not to the menu's canvas, so it is
  // searched for from there.
  Object* notice = AdsManager::Instance->object().find_child("AdOverlay/Notice");
  ASSERT_NE(notice, nullptr);
  EXPECT_FALSE(notice->active_in_hierarchy());

  ASSERT_TRUE(tap(w, "Canvas/SideButtons/Rate"));
  // Waits for the script to end; the frame after it is when the failure is noticed and the notice
  // shown.
  opener.wait_all();
  w.step();
  ASSERT_TRUE(notice->active_in_hierarchy());
  EXPECT_EQ(notice->find_child("Label")->get_component<Text>()->text,
            AdOverlayView::LINK_FAILED_TEXT);
  UiBox box;
  EXPECT_TRUE(w->system<Ui>().box_of(*notice, box)) << "drawn";
  EXPECT_TRUE(tap(w, "Canvas/SideButtons/MoreGames")) << "the menu still takes taps";
  opener.wait_all();  // fails too, and shows the notice anew from now
  // The second failure starts the notice's time again, so the full duration is counted from here,
  // with a tenth of a second to spare.
  w.run_for(AdOverlayView::NOTICE_SECONDS + 0.1f);
  EXPECT_FALSE(notice->active_in_hierarchy()) << "gone after a few seconds";

  // A refused address says so at once.
  AdsManager::Instance->PrivacyPloicyURL_Android = "https:///etc/passwd";
  // The address has no host between its slashes and is turned down before an opener is started, so
  // the notice is checked without waiting for a process or running another frame.
  ASSERT_TRUE(tap(w, "Canvas/SideButtons/Privacy"));
  EXPECT_TRUE(notice->active_in_hierarchy());
}

}  // namespace
}  // namespace wh::test
