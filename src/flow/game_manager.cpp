/*
 * Runs a gameplay scene from start to result: pause, result panels, saved progress, control
 * groups, the minimap overlay and the buttons that leave the scene. LevelComplete and GameOver
 * share the flags isCompleted and isOver, so only the first of them shows its result. Work that
 * spans time runs as sequences, which wait without blocking the frame. Pausing stops the clock and
 * lifts the panels' canvas above the others, and resuming undoes both. start puts back the clock
 * and audio that an earlier scene may have left stopped.
 */
#include "flow/game_manager.hpp"

#include <algorithm>

#include "ads/ad_overlay_view.hpp"
#include "ads/ads_manager.hpp"
#include "flow/level_content.hpp"
#include "flow/level_manager.hpp"
#include "flow/preferences.hpp"
#include "flow/settings_panel.hpp"
#include "flow/sound_manager.hpp"
#include "flow/timer.hpp"
#include "platform/audio/audio_listener.hpp"
#include "platform/core/log.hpp"
#include "platform/core/object.hpp"
#include "platform/core/world.hpp"
#include "platform/input/input.hpp"
#include "platform/services/analytics.hpp"
#include "platform/store/store_system.hpp"
#include "platform/tween/tweener.hpp"
#include "platform/ui/canvas.hpp"
#include "platform/ui/canvas_group.hpp"
#include "platform/ui/text.hpp"

namespace wh {

WH_REGISTER_COMPONENT(GameManager)

GameManager* GameManager::Instance = nullptr;

namespace {

// An unset or destroyed reference is skipped, so a scene can leave out panels it does not use.
void set_active(const ObjRef& o, bool on) {
  if (Object* x = o.get()) x->set_active(on);
}

// Control groups are moved rather than switched off, so a hidden group keeps its active state.
void slide(const ObjRef& o, float y) {
  if (Object* x = o.get()) tween::move_local_y(*x, y, GameManager::CONTROLS_SLIDE_SECONDS);
}

// Story level completed -> the tour it unlocks.
struct TourUnlock {
  int story_level;
  const char* key;
};
// Levels not listed unlock nothing: completing level 5 sets "tourlev1", completing level 4 sets no
// key.
constexpr TourUnlock TOUR_UNLOCKS[] = {
    {3, "tourlev0"}, {5, "tourlev1"}, {6, "tourlev2"}, {8, "tourlev3"}, {10, "tourlev4"},
};

void stop_countdown() {
  if (Timer* t = Timer::Instance) t->StopTime();
}

void set_music_volume(float volume) {
  if (SoundManager* s = SoundManager::Instance)
    if (AudioSource* music = s->music_source()) music->volume = volume;
}

void set_audio_paused(bool paused) {
  AudioListener::set_pause(paused);
}

void request_interstitial(AdNetworkPriorities first) {
  if (AdsManager* ads = AdsManager::instance()) ads->Show_Priority_InterStitialAd(first);
}

}  // namespace

void GameManager::describe(Fields& f) {
  f("pnLevelComplete", pnLevelComplete)("pnGamePlay", pnGamePlay)("pnGameOver", pnGameOver)(
      "pnPause", pnPause)("nextButton", nextButton)("pnPleaseWait", pnPleaseWait)(
      "levelManager", levelManager)("DialogueBg", DialogueBg)("isCompleted", isCompleted)(
      "isOver", isOver)("CarControls", CarControls)("ShootingControls", ShootingControls)(
      "TeacherControls", TeacherControls);
  // Required because the overlay that the map fades act on is found by starting from this object.
  f.required("Map", Map);
  f("TourUnlockInfo", TourUnlockInfo)("CongratsText", CongratsText)("GameOverReason",
                                                                    GameOverReason);
}

// Walks from Map to its parent, to the parent's second child, to that one's first child. The path
// goes by position, so reordering those siblings in the scene breaks it; each step is checked
// before it is indexed and gives null when missing.
CanvasGroup* GameManager::find_root_alpha(const Object* map) {
  const Object* holder = map ? map->parent() : nullptr;
  if (!holder || holder->children().size() < 2) return nullptr;
  const Object* second = holder->children()[1];
  if (second->children().empty()) return nullptr;
  return second->children()[0]->get_component<CanvasGroup>();
}

// Tests the same path that start uses, so a wrong child order can be reported before the overlay
// is needed.
std::string GameManager::check() const {
  if (find_root_alpha(Map.get())) return {};
  return "the minimap overlay's CanvasGroup (RootAlpha) must be on the first child of the second "
         "child of Map's parent";
}

void GameManager::register_operations(Operations<GameManager>& ops) {
  // GameOver is overloaded, so the casts below choose a version, and each version gets an
  // operation name of its own.
  ops.add("LevelComplete", &GameManager::LevelComplete)
      .add("GameOver", static_cast<void (GameManager::*)()>(&GameManager::GameOver))
      .add("GameOverBecause",
           static_cast<void (GameManager::*)(std::string)>(&GameManager::GameOver))
      .add("ShowCarControls", &GameManager::ShowCarControls)
      .add("HideCarControls", &GameManager::HideCarControls)
      .add("ShowShootingControls", &GameManager::ShowShootingControls)
      .add("HideShootingControls", &GameManager::HideShootingControls)
      .add("ShowTeacherControls", &GameManager::ShowTeacherControls)
      .add("HideTeacherControls", &GameManager::HideTeacherControls)
      .add("ShowMap", &GameManager::ShowMap)
      .add("HideMap", &GameManager::HideMap)
      .add("StartFadeOut", &GameManager::StartFadeOut)
      .add("StartFadeIn", &GameManager::StartFadeIn)
      .add("btn_Next", &GameManager::btn_Next)
      .add("btn_Replay", &GameManager::btn_Replay)
      .add("btn_MainMenu", &GameManager::btn_MainMenu)
      .add("btn_pause", &GameManager::btn_pause)
      .add("btn_resume", &GameManager::btn_resume)
      .add("btn_moreFun", &GameManager::btn_moreFun)
      .add("CheckTourLevel", &GameManager::CheckTourLevel);
}

void GameManager::awake() {
  Instance = this;
}

void GameManager::on_destroy() {
  // A newer manager may already have set Instance; it must not be cleared by the old one.
  if (Instance == this) Instance = nullptr;
}

void GameManager::start() {
  // Must come before the volume is set, which does nothing while there is no SoundManager.
  SoundManager::EnsureExists(world());
  set_music_volume(GAMEPLAY_MUSIC_VOLUME);
  // The saved quality choice is for the menus; gameplay always runs at the lowest.
  world().app().quality_level = 0;
  // The pause panel stops the clock and the results pause the audio; a scene entered from either
  // must not begin frozen or silent.
  world().clock().set_time_scale(1);
  set_audio_paused(false);
  set_active(pnPleaseWait, false);
  // A manager assigned in the scene is kept; the search is only a fallback.
  if (!levelManager) levelManager = world().find_component<LevelManager>();
  if (!levelManager) Log::error("GameManager: the scene has no LevelManager");
  RootAlpha = find_root_alpha(Map.get());
  if (!RootAlpha) Log::error("GameManager: no minimap overlay CanvasGroup below Map's parent");
  if (AdsManager* ads = AdsManager::instance()) ads->HideBanner();
}

// Zero without a LevelManager: then no level is unlocked, the next button is hidden on a story
// completion, and btn_Next goes to the level selection.
int GameManager::story_level_count() const {
  const LevelManager* lm = levelManager.get();
  return lm ? lm->story_level_count() : 0;
}

// ---- results -----------------------------------------------------------------

void GameManager::LevelComplete() {
  if (isCompleted) return;
  // Set even after a game over, so repeated calls return early, but the result is shown only if
  // the level was not already lost.
  isCompleted = true;
  if (!isOver) start_sequence(waitlevelComplete());
}

void GameManager::GameOver(std::string reason) {
  // The text is left alone once a result stands, so a late second cause cannot replace the reason
  // on screen.
  if (isOver || isCompleted) return GameOver();
  if (Text* t = GameOverReason.get()) t->text = std::move(reason);
  GameOver();
}

void GameManager::GameOver() {
  if (isOver) return;
  // Set before the completion test, so a game over after a completed level is recorded but shows
  // no panel.
  isOver = true;
  if (isCompleted) return;
  start_sequence(waitGameOver());
  // Fades the minimap overlay away while the result panel is up.
  StartFadeIn(MAP_FADE_DELAY);
}

Sequence GameManager::waitlevelComplete() {
  stop_countdown();
  set_active(DialogueBg, true);
  set_active(pnGamePlay, false);
  set_active(pnLevelComplete, true);
  raise_panels(pnLevelComplete);
  const Preferences& prefs = Preferences::Instance();
  // Modes other than 0 only report the tour level, counted from one: index 0 is sent as 1. Story
  // progress is written only in mode 0.
  if (prefs.Mode() != 0)
    world().system<Analytics>().custom_event("level_complete1",
                                             {{"level_index", prefs.CurTourLevel() + 1}});
  else
    record_story_completion();
  // The panel has been up for RESULT_DELAY before the audio stops and the ad is requested.
  co_await wait(RESULT_DELAY);
  set_audio_paused(true);
  // The review test uses the story level number in both modes.
  if (Preferences::Instance().Level() % 2 == 0)
    if (AdsManager* ads = AdsManager::instance()) ads->InAppReview();
  request_interstitial(AdNetworkPriorities::Unity);
}

void GameManager::record_story_completion() {
  Preferences& prefs = Preferences::Instance();
  // Reports the highest unlocked level, as it stands before this completion.
  if (AdsManager* ads = AdsManager::instance())
    ads->UnityAnalytics_levelComplete(prefs.LevelUnlock());
  CheckTourLevel(prefs.Level());
  const int count = story_level_count();
  // Only completing the highest unlocked level opens another, and never past the last. With 10
  // levels and 4 unlocked, finishing 4 unlocks 5, while replaying 2 changes nothing.
  if (prefs.Level() == prefs.LevelUnlock() && prefs.LevelUnlock() < count)
    prefs.set_LevelUnlock(prefs.LevelUnlock() + 1);
  // After the last story level there is nothing to go on to.
  if (prefs.Level() >= count) set_active(nextButton, false);
}

Sequence GameManager::waitGameOver() {
  // Unlike a completion, a loss silences the game and requests the ad before the wait.
  set_audio_paused(true);
  stop_countdown();
  set_active(DialogueBg, true);
  set_active(pnGameOver, true);
  set_active(pnGamePlay, false);
  raise_panels(pnGameOver);
  request_interstitial(AdNetworkPriorities::applovin);
  co_await wait(RESULT_DELAY);
}

// Does nothing for a level that unlocks no tour. Otherwise the unlock notice takes the place of
// the congratulation text.
void GameManager::CheckTourLevel(int lev) {
  for (const TourUnlock& u : TOUR_UNLOCKS) {
    if (u.story_level != lev) continue;
    // Written without a flush of its own: the next save flushes it.
    world().system<StoreSystem>().store().set(u.key, 1);
    set_active(TourUnlockInfo, true);
    set_active(CongratsText, false);
    return;
  }
}

// ---- control groups and the minimap overlay -------------------------------------

void GameManager::ShowCarControls() {
  slide(CarControls, CONTROLS_SHOWN_Y);
}
void GameManager::HideCarControls() {
  slide(CarControls, CONTROLS_HIDDEN_Y);
}
void GameManager::ShowShootingControls() {
  slide(ShootingControls, CONTROLS_SHOWN_Y);
}
void GameManager::HideShootingControls() {
  slide(ShootingControls, CONTROLS_HIDDEN_Y);
}
void GameManager::ShowTeacherControls() {
  slide(TeacherControls, CONTROLS_SHOWN_Y);
}
void GameManager::HideTeacherControls() {
  slide(TeacherControls, CONTROLS_HIDDEN_Y);
}

void GameManager::ShowMap() {
  StartFadeOut(MAP_FADE_DELAY);
}
void GameManager::HideMap() {
  StartFadeIn(MAP_FADE_DELAY);
}

// Contrary to its name, this makes the overlay appear: alpha runs from 0 to 1. StartFadeIn does
// the reverse, which is why ShowMap calls this one and HideMap the other.
void GameManager::StartFadeOut(float delay) {
  start_sequence(fade_overlay_in(delay));
}
void GameManager::StartFadeIn(float delay) {
  start_sequence(fade_overlay_out(delay));
}

// Both fades change the same alpha and neither stops the other: overlapping
// fades each run until their own end condition holds.
Sequence GameManager::fade_overlay_in(float delay) {
  // Applied before the delay, so an overlay that was visible vanishes at once and stays hidden
  // during the wait.
  if (CanvasGroup* g = RootAlpha.get()) g->alpha = 0;
  co_await wait(delay);
  // The reference is read again after each suspension, because the overlay may have been destroyed
  // in between.
  for (CanvasGroup* g = RootAlpha.get(); g && g->alpha < 1; g = RootAlpha.get()) {
    // Alpha grows by the frame's seconds, so a full fade takes one second: frames of 0.25 s need
    // four steps. The clamp keeps the last step from passing 1.
    g->alpha = std::min(1.0f, g->alpha + time().delta_time());
    co_await next_frame();
  }
}

Sequence GameManager::fade_overlay_out(float delay) {
  // Starts fully visible whatever the alpha was before; the loop then lowers it to exactly 0,
  // where it ends.
  if (CanvasGroup* g = RootAlpha.get()) g->alpha = 1;
  co_await wait(delay);
  for (CanvasGroup* g = RootAlpha.get(); g && g->alpha > 0; g = RootAlpha.get()) {
    g->alpha = std::max(0.0f, g->alpha - time().delta_time());
    co_await next_frame();
  }
}

// ---- buttons ---------------------------------------------------------------------

bool GameManager::next_story_playable(int next) const {
  const LevelManager* lm = levelManager.get();
  return lm && lm->story_playable(next);
}

void GameManager::btn_Next() {
  set_active(pnPleaseWait, true);
  Preferences& prefs = Preferences::Instance();
  // Outside story mode there is no automatic next level; the player chooses one.
  if (prefs.Mode() != 0) {
    world().load_scene("LevelSelection");
    return;
  }
  const bool more = prefs.Level() < story_level_count();
  // Stored before the scene loads. From level 3 of 10 it becomes 4, and the loading scene opens
  // only if level 4 is playable; the number moves on in either case.
  if (more) prefs.set_Level(prefs.Level() + 1);
  // Past the last level whose content is there, the level selection shows
  // what can be played; no road leads into a level that cannot end.
  world().load_scene(more && next_story_playable(prefs.Level()) ? "LoadingScene"
                                                                : "LevelSelection");
}

// The stored level and mode stay as they are, unlike in btn_Next, which may advance the level.
void GameManager::btn_Replay() {
  set_active(pnPleaseWait, true);
  world().load_scene("LoadingScene");
}

void GameManager::btn_MainMenu() {
  // The pause panel may have frozen the clock; the menu sequence needs it running.
  world().clock().set_time_scale(1);
  start_sequence(lateMenuGo());
}

Sequence GameManager::lateMenuGo() {
  // Brings the music back to full volume after the level that start set for gameplay.
  set_music_volume(1);
  set_active(pnPleaseWait, true);
  co_await wait(MENU_DELAY);
  world().load_scene("MainMenu");
}

void GameManager::btn_pause() {
  // A conversation being skipped runs the clock fast: resume goes back to that.
  const float scale = world().clock().time_scale();
  // A second pause finds the clock at 0; storing that would make resume leave the game stopped.
  if (scale > 0) resume_time_scale_ = scale;
  world().clock().set_time_scale(0);
  set_active(pnGamePlay, false);
  set_active(pnPause, true);
  set_active(DialogueBg, true);
  raise_panels(pnPause);
  if (AdsManager* ads = AdsManager::instance()) ads->ShowChartBoost();
}

void GameManager::btn_resume() {
  // The saved speed counts only while the conversation still exists: paused at 4 during one, the
  // game resumes at 4. Otherwise it resumes at 1, whatever the scale was before the pause.
  world().clock().set_time_scale(conversation.get() ? resume_time_scale_ : 1);
  resume_time_scale_ = 1;
  set_active(pnGamePlay, true);
  set_active(pnPause, false);
  set_active(DialogueBg, false);
  // Puts the canvas order back, since btn_pause may have raised it.
  lower_panels();
}

void GameManager::update() {
  if (SettingsPanel::any_open()) return;  // the back key closes that panel
  const Input& input = world().system<Input>();
  // Read from the panel itself, so there is no separate flag to keep in step with it.
  const bool paused = pnPause.get() && pnPause->active_self();
  // The gamepad's B backs out of the pause panel, as in the other menus.
  const bool back = input.get_key_down(Key::Escape) ||
                    input.get_gamepad_button_down(GamepadButton::Start) ||
                    (paused && input.get_gamepad_button_down(GamepadButton::B));
  const bool submit = input.get_key_down(Key::Return);
  if (!back && !submit) return;
  // Once a result stands, these keys must neither pause the game nor skip a conversation.
  if (isCompleted || isOver) return;
  if (!paused) {
    // During a conversation both back and submit skip it, so the back key pauses only when none is
    // active.
    if (Component* talk = conversation.get(); talk && talk->active_and_enabled()) {
      talk->call("Skip");
      return;
    }
  }
  // Submit has no use beyond skipping; from here on only back counts.
  if (!back) return;
  if (paused)
    btn_resume();
  else
    btn_pause();
}

// ---- panels above the rest --------------------------------------------------------

void GameManager::raise_panels(const ObjRef& shown) {
  // Mission content may add canvases of its own (a conversation's speech
  // panels) above the gameplay canvas: the panels' canvas goes above them all.
  const Object* panel = shown.get();
  // Without a panel, or a canvas above it, there is nothing to raise.
  Canvas* own = panel ? panel->get_component_in_parent<Canvas>() : nullptr;
  if (!own) return;
  int top = own->sortingOrder;
  bool alone = true;
  std::vector<Canvas*> canvases;
  for (Object* root : world().roots()) {
    canvases.clear();
    root->get_components_in_children<Canvas>(canvases);
    for (const Canvas* c : canvases) {
      // A canvas that is not active covers nothing and must not push the order up.
      if (c == own || !c->active_and_enabled()) continue;
      // The ads' own canvas stays above: a full-screen ad covers the panels too.
      if (c->sortingOrder >= AdOverlayView::SORTING_ORDER) continue;
      // A tie counts as well, since an equal order does not put the panels on top. With the panels
      // at 5 and others at 3, 5 and 8, top ends at 8 and the panels go to 9.
      if (c->sortingOrder >= top) {
        top = c->sortingOrder;
        alone = false;
      }
    }
  }
  if (alone) return;
  // Only the first raise saves the order. A second one before lower_panels would save the raised
  // value, and the original would be lost.
  if (!raised_) {
    raised_ = own;
    lowered_order_ = own->sortingOrder;
  }
  own->sortingOrder = top + 1;
}

void GameManager::lower_panels() {
  // Does nothing if no canvas was raised or it is gone. Clearing raised_ afterwards lets the next
  // raise save a fresh order.
  if (Canvas* c = raised_.get()) c->sortingOrder = lowered_order_;
  raised_ = {};
}

void GameManager::btn_moreFun() {}

}  // namespace wh
