#pragma once
// The level selection screen: a mode panel (story or zoo tours), the story
// level buttons locked beyond the highest unlocked level, and the tour buttons
// with their information and locks. A choice is stored at once; Next plays it
// through the loading screen. The back key leaves the panel in view. A level
// or tour whose content the gameplay scene lacks shows as not yet available
// and cannot be started.
#include <string>
#include <vector>

#include "platform/core/component.hpp"

namespace wh {

class Button;
class Text;

class LevelSelection : public Component {
  WH_COMPONENT(LevelSelection)
 public:
  static constexpr const char* LOCK_CHILD = "lock";
  static constexpr const char* SELECT_CHILD = "selectImg";
  static constexpr const char* UNAVAILABLE_CHILD = "unavailable";  // "not yet available"
  static constexpr const char* OPENS_CHILD = "Opens";              // a tour card's lock line
  static constexpr const char* UNAVAILABLE_INFO = "Not yet available.";
  static constexpr const char* TOUR_SET_KEY = "tourLevelset";
  static constexpr const char* TOUR_KEY_PREFIX = "tourlev";
  static constexpr float MODE_PANEL_SHOWN_Y = 0;
  static constexpr float MODE_PANEL_HIDDEN_Y = -1161;
  static constexpr float PANEL_SLIDE_SECONDS = 1;
  static constexpr float AD_DELAY = 1;
  static constexpr float SIDE_STEP_SECONDS = 0.2f;
  static constexpr float SIDE_TILT_DEGREES = -5;
  static constexpr float SIDE_TILT_SECONDS = 1;

  std::vector<Ref<Button>> levels;
  std::string lockSprite;
  bool multipleLocks = false;
  std::vector<std::string> multipleLockSprite;
  ObjRef ModeSelectPanel;
  ObjRef TourPanel;
  ObjRef LevelPanel;
  std::vector<ObjRef> Buttons;
  int curButtonId = 0;
  std::vector<Ref<Button>> TourLevel;
  std::vector<std::string> tourInfo;
  std::vector<std::string> tourLockInfo;  // what opens each tour, shown while it is locked
  Ref<Text> TourInfoText;
  ObjRef tourNextBtn;

  void describe(Fields& f) override;
  // Each story button needs its own lock picture when they differ, and each
  // tour its information text.
  std::string check() const override;
  static void register_operations(Operations<LevelSelection>& ops);
  void start() override;
  void update() override;

  void ModeSelect(int id);
  void btnSelectLevel(int levelNum);
  void btnSelectTourLevel(int levelNum);
  void Next();
  void btn_back();
  void LevelBack();
  void TourBack();
  void showTourPanel();
  void hideTourPanel();
  void showLevelPanel();
  void hideLevelPanel();
  void ShowModeSelectPanel();
  void HideModeSelectPanel();
  void ShowAd();
  void PlaySound();
  void SideANimUp();
  void SideAnimDown();
  void startDialog() {}

  // The stored key of a tour's lock: "tourlev0", "tourlev1", ...
  static std::string tour_key(int index);

 private:
  enum class Shown : uint8_t { Modes, Levels, Tours };

  void create_tour_keys();
  void lock_story_buttons();
  void unlock_tour_buttons();
  void tilt(int index, float z_degrees);
  bool tour_unlocked(int index) const;
  bool tour_playable(int index) const;
  std::string tour_text(int index) const;

  // The panel the back key returns from.
  Shown shown_ = Shown::Modes;
};

}  // namespace wh
