/*
 * Handles the home screen's buttons, panels and back key. Scene events call the methods by the
 * names given in register_operations, and start puts the audio, the clock and the widgets into a
 * known state. The values shown live elsewhere, quality in Preferences and volume in
 * AudioListener, so SetQuality and Sound write the value first and then call the matching Check
 * method to bring the widgets in line. The panels open by activating a background and scaling the
 * panel up, and close by scaling it down, with the background switched off at the end of the
 * tween.
 */
#include "flow/main_menu_ui.hpp"

#include "ads/ads_manager.hpp"
#include "flow/menu_keyboard.hpp"
#include "flow/preferences.hpp"
#include "flow/settings_panel.hpp"
#include "flow/sound_manager.hpp"
#include "platform/audio/audio_listener.hpp"
#include "platform/core/world.hpp"
#include "platform/input/input.hpp"
#include "platform/tween/tweener.hpp"
#include "platform/ui/slider.hpp"

namespace wh {

WH_REGISTER_COMPONENT(MainMenuUI)

namespace {

void set_active(const ObjRef& o, bool on) {
  if (Object* x = o.get()) x->set_active(on);
}

}  // namespace

void MainMenuUI::describe(Fields& f) {
  f("TemporaryLoading", TemporaryLoading)("curButtonId", curButtonId)("SettingsBg", SettingsBg)(
      "SettingsPanel", SettingsPanel)("SoundOnBtn", SoundOnBtn)("SoundOffBtn", SoundOffBtn)(
      "QualitySLid", QualitySLid)("ExitPanel", ExitPanel)("ExitBg", ExitBg)("SoundManag",
                                                                            SoundManag);
}

// Scene events find a method by its string, so the strings must keep their exact spelling, odd
// capitals included, even if a method is renamed.
void MainMenuUI::register_operations(Operations<MainMenuUI>& ops) {
  ops.add("btn_Play", &MainMenuUI::btn_Play)
      .add("SettingsEnable", &MainMenuUI::SettingsEnable)
      .add("SettingsDisable", &MainMenuUI::SettingsDisable)
      .add("SetQuality", &MainMenuUI::SetQuality)
      .add("Sound", &MainMenuUI::Sound)
      .add("ExitPan", &MainMenuUI::ExitPan)
      .add("Exit", &MainMenuUI::Exit)
      .add("btn_rate_Now", &MainMenuUI::btn_rate_Now)
      .add("btn_More_Fun", &MainMenuUI::btn_More_Fun)
      .add("PrivacyPolicy", &MainMenuUI::PrivacyPolicy)
      .add("CheckQualityStatus", &MainMenuUI::CheckQualityStatus)
      .add("CheckSoundStatus", &MainMenuUI::CheckSoundStatus)
      .add("PlaySound", &MainMenuUI::PlaySound)
      .add("SideANimUp", &MainMenuUI::SideANimUp)
      .add("SideAnimDown", &MainMenuUI::SideAnimDown);
}

void MainMenuUI::start() {
  SoundManager::EnsureExists(world());
  set_active(TemporaryLoading, false);
  // A level may have been left from its result panels with all audio paused
  // or from the pause panel with the clock stopped.
  AudioListener::set_pause(false);
  world().clock().set_time_scale(1);
  Preferences& prefs = Preferences::Instance();
  // A fresh store reads 1, so the first visit stores 2. At MAX_RATE_US the count stays put and
  // this line saves nothing.
  if (prefs.RateUs() < Preferences::MAX_RATE_US) prefs.set_RateUs(prefs.RateUs() + 1);
  if (AdsManager* ads = AdsManager::instance()) ads->ShowBanner(BANNER_DELAY);
  CheckQualityStatus();
  CheckSoundStatus();
}

// The back key is read once per frame: a frame without a fixed step (any
// frame shorter than the step) would otherwise miss it.
void MainMenuUI::update() {
  if (SettingsPanel::any_open()) return;  // the key closes that panel
  // Back opens the confirmation but does not close it: a second press runs the same opening again,
  // and closing takes ExitPan(0).
  if (MenuKeyboard::back_pressed(world().system<Input>())) ExitPan(1);
}

void MainMenuUI::CheckQualityStatus() {
  Slider* slider = QualitySLid.get();
  if (!slider) return;
  // Instance() reloads from the store with quality held to 0 or 1, so one of the two branches
  // below applies.
  const int quality = Preferences::Instance().Quality();
  if (quality == 0) slider->set_value(0);
  if (quality == 1) slider->set_value(1);
}

void MainMenuUI::CheckSoundStatus() {
  const float volume = AudioListener::volume();
  // Exact comparison works because Sound passes whole numbers. A volume strictly between 0 and 1
  // leaves both buttons as they were.
  if (volume == 0) {
    set_active(SoundOnBtn, false);
    set_active(SoundOffBtn, true);
  } else if (volume == 1) {
    set_active(SoundOnBtn, true);
    set_active(SoundOffBtn, false);
  }
}

void MainMenuUI::SetQuality() {
  Slider* slider = QualitySLid.get();
  if (!slider) return;
  const float v = slider->value;
  // The slider's two ends select levels 0 and 5, while the preference saved below holds the slider
  // position, 0 or 1, and not the level.
  if (v == 0) world().app().quality_level = QUALITY_LEVEL_LOW;
  if (v == 1) world().app().quality_level = QUALITY_LEVEL_HIGH;
  Preferences::Instance().set_Quality(int(v));
  CheckQualityStatus();
}

// The id is the volume itself: 0 mutes and 1 is full volume. Nothing is written to Preferences
// here.
void MainMenuUI::Sound(int id) {
  AudioListener::set_volume(float(id));
  CheckSoundStatus();
}

void MainMenuUI::scale_panel(const ObjRef& panel, float to, float seconds,
                             const ObjRef& hide_after) {
  Object* p = panel.get();
  if (!p) return;
  // This must come before the new tween starts, because it is addressed to the object and not to
  // one particular tween.
  tween::cancel(*p);
  TweenRef t = tween::scale(*p, to, seconds);
  // The reference is captured by copy since the argument may be a temporary that is gone when the
  // tween ends. set_active looks the object up again at that moment and does nothing if it is
  // null.
  if (!hide_after.empty()) t.on_complete([hide_after] { set_active(hide_after, false); });
}

void MainMenuUI::SettingsEnable() {
  PlaySound();
  set_active(SettingsBg, true);
  scale_panel(SettingsPanel, 1, PANEL_SETTINGS_SECONDS, {});
}

void MainMenuUI::SettingsDisable() {
  PlaySound();
  // The background stays active for the 0.4 seconds of the shrink and is switched off by the
  // completion callback.
  scale_panel(SettingsPanel, 0, PANEL_SETTINGS_SECONDS, SettingsBg);
}

void MainMenuUI::ExitPan(int id) {
  PlaySound();
  // 1 opens and 0 closes; another id just plays the click.
  if (id == 1) {
    set_active(ExitBg, true);
    scale_panel(ExitPanel, 1, PANEL_EXIT_SECONDS, {});
  } else if (id == 0) {
    scale_panel(ExitPanel, 0, PANEL_EXIT_SECONDS, ExitBg);
  }
}

void MainMenuUI::Exit() {
  // This raises a flag and returns, so code after a call to Exit still runs.
  world().app().quit_requested = true;
}

void MainMenuUI::btn_Play() {
  PlaySound();
  // Switched on before the scene is requested; start switches it off again the next time this menu
  // opens.
  set_active(TemporaryLoading, true);
  world().load_scene("LevelSelection");
}

void MainMenuUI::btn_rate_Now() {
  PlaySound();
  if (AdsManager* ads = AdsManager::instance()) ads->RateUs();
}

void MainMenuUI::btn_More_Fun() {
  PlaySound();
  if (AdsManager* ads = AdsManager::instance()) ads->MoreApps();
}

void MainMenuUI::PrivacyPolicy() {
  PlaySound();
  if (AdsManager* ads = AdsManager::instance()) ads->PrivacyPolicy();
}

void MainMenuUI::PlaySound() {
  if (SoundManager::Instance) SoundManager::Instance->ClickSound();
}

// A counter that walks up and down without moving anything; kept so that
// scene events naming these operations still find them.
void MainMenuUI::SideANimUp() {
  ++curButtonId;
  // Each step schedules the other one 0.2 seconds later, so once started the pair keeps going:
  // from 0 the counter reads 1, 0, 1 and so on.
  invoke("SideAnimDown", SIDE_STEP_SECONDS);
}

void MainMenuUI::SideAnimDown() {
  --curButtonId;
  invoke("SideANimUp", SIDE_STEP_SECONDS);
}

}  // namespace wh
