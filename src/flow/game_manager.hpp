#pragma once
// The level flow manager of the gameplay scene: the one component that ends a
// level. It completes or fails the level exactly once, swaps the panels,
// records progress and tour unlocks, reports the result, asks for the
// advertisement and review, and owns the pause, result buttons, the three
// sliding control groups and the minimap overlay's fades.
#include <string>

#include "platform/core/component.hpp"
#include "platform/core/sequence.hpp"

namespace wh {

class Canvas;
class CanvasGroup;
class LevelManager;
class Text;

class GameManager : public Component {
  WH_COMPONENT(GameManager)
 public:
  static constexpr float CONTROLS_SHOWN_Y = 0;
  static constexpr float CONTROLS_HIDDEN_Y = -767;
  static constexpr float CONTROLS_SLIDE_SECONDS = 1;
  static constexpr float RESULT_DELAY = 2;    // completion -> audio pause, review, ad
  static constexpr float MAP_FADE_DELAY = 2;  // ShowMap / HideMap / game over
  static constexpr float MENU_DELAY = 0.5f;   // Main menu button -> scene load
  static constexpr float GAMEPLAY_MUSIC_VOLUME = 0.3f;

  // Why a level failed, as the level-failed panel says it.
  static constexpr const char* REASON_TIME_OVER = "Time over! You ran out of time.";
  static constexpr const char* REASON_WATER = "Your vehicle ended up in the water.";
  static constexpr const char* REASON_INNOCENT_ANIMAL = "You hit an innocent animal.";
  static constexpr const char* REASON_OUT_OF_DARTS = "You ran out of darts.";
  static constexpr const char* REASON_NOT_AVAILABLE = "This level is not yet available.";

  static GameManager* Instance;

  ObjRef pnLevelComplete;
  ObjRef pnGamePlay;
  ObjRef pnGameOver;
  ObjRef pnPause;
  ObjRef nextButton;
  ObjRef pnPleaseWait;
  Ref<LevelManager> levelManager;
  ObjRef DialogueBg;
  bool isCompleted = false;
  bool isOver = false;
  ObjRef CarControls;
  ObjRef ShootingControls;
  ObjRef TeacherControls;
  ObjRef Map;
  Ref<CanvasGroup> RootAlpha;  // found at start below the Map's parent
  ObjRef TourUnlockInfo;
  ObjRef CongratsText;
  Ref<Text> GameOverReason;  // the level-failed panel's line that says why

  // The conversation now playing, set by it while it plays: the back key and
  // Return skip it (its "Skip" operation) instead of pausing.
  Ref<Component> conversation;

  void describe(Fields& f) override;
  // The minimap overlay's opacity group must be where start looks for it.
  std::string check() const override;
  static void register_operations(Operations<GameManager>& ops);
  void awake() override;
  void start() override;
  void on_destroy() override;
  // Escape and the gamepad's Start pause and resume; during a conversation
  // they (and Return) skip it.
  void update() override;

  void LevelComplete();
  void GameOver();
  // Fails the level as GameOver() does; when this call is the one that ends
  // the level, the level-failed panel names `reason`.
  void GameOver(std::string reason);
  void ShowCarControls();
  void HideCarControls();
  void ShowShootingControls();
  void HideShootingControls();
  void ShowTeacherControls();
  void HideTeacherControls();
  void ShowMap();
  void HideMap();
  // Timed sequences on the minimap overlay, hosted by this component. Note
  // the names: StartFadeOut brings the overlay in, StartFadeIn takes it away.
  void StartFadeOut(float delay);
  void StartFadeIn(float delay);

  void btn_Next();
  void btn_Replay();
  void btn_MainMenu();
  void btn_pause();
  void btn_resume();
  void btn_moreFun();

  void CheckTourLevel(int lev);
  int story_level_count() const;

  // The opacity group that start step "RootAlpha" takes: on the first child
  // of the second child of the Map's parent; null when the content lacks it.
  static CanvasGroup* find_root_alpha(const Object* map);

 private:
  Sequence waitlevelComplete();
  Sequence waitGameOver();
  Sequence lateMenuGo();
  Sequence fade_overlay_in(float delay);
  Sequence fade_overlay_out(float delay);
  void record_story_completion();
  // The story level Next leads to is playable (its root holds content).
  bool next_story_playable(int next) const;
  // Result and pause panels stand above every other canvas and take the taps.
  void raise_panels(const ObjRef& panel);
  void lower_panels();

  float resume_time_scale_ = 1;
  Ref<Canvas> raised_;
  int lowered_order_ = 0;
};

}  // namespace wh
