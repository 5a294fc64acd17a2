/*
 * Runs the level selection screen from stored progress and from what the gameplay scene holds.
 * start() creates the tour keys before it sets the locks, because the tour locks are read from
 * those keys. After that the button operations store the choice, slide the mode panel or load a
 * scene, while shown_ tells update() which panel the back key leaves. Delayed steps name their
 * method by the string that register_operations() gives it, so a rename has to change both places.
 */
#include "flow/level_selection.hpp"

#include "ads/ads_manager.hpp"
#include "flow/level_content.hpp"
#include "flow/menu_keyboard.hpp"
#include "flow/preferences.hpp"
#include "flow/sound_manager.hpp"
#include "platform/core/world.hpp"
#include "platform/input/input.hpp"
#include "platform/store/store.hpp"
#include "platform/store/store_system.hpp"
#include "platform/tween/tweener.hpp"
#include "platform/ui/button.hpp"
#include "platform/ui/image.hpp"
#include "platform/ui/text.hpp"

namespace wh {

WH_REGISTER_COMPONENT(LevelSelection)

namespace {

void set_active(const ObjRef& o, bool on) {
  if (Object* x = o.get()) x->set_active(on);
}

Object* child_of(const Ref<Button>& button, const char* name) {
  Button* b = button.get();
  return b ? b->object().find_child(name) : nullptr;
}

void set_child_active(const Ref<Button>& button, const char* name, bool on) {
  if (Object* c = child_of(button, name)) c->set_active(on);
}

Store& store() {
  return world().system<StoreSystem>().store();
}

}  // namespace

void LevelSelection::describe(Fields& f) {
  f("levels", levels)("lockSprite", lockSprite)("multipleLocks", multipleLocks)(
      "multipleLockSprite", multipleLockSprite)("ModeSelectPanel", ModeSelectPanel)(
      "TourPanel", TourPanel)("LevelPanel", LevelPanel)("Buttons", Buttons)(
      "curButtonId", curButtonId)("TourLevel", TourLevel)("tourInfo", tourInfo)(
      "tourLockInfo", tourLockInfo)("TourInfoText", TourInfoText)("tourNextBtn", tourNextBtn);
}

// Extra entries pass. tourLockInfo is not checked, because tour_text() treats a missing entry as
// no line to add.
std::string LevelSelection::check() const {
  if (multipleLocks && multipleLockSprite.size() < levels.size())
    return "multipleLockSprite needs a picture for each of the " + std::to_string(levels.size()) +
           " levels";
  if (tourInfo.size() < TourLevel.size())
    return "tourInfo needs a text for each of the " + std::to_string(TourLevel.size()) + " tours";
  return {};
}

void LevelSelection::register_operations(Operations<LevelSelection>& ops) {
  ops.add("ModeSelect", &LevelSelection::ModeSelect)
      .add("btnSelectLevel", &LevelSelection::btnSelectLevel)
      .add("btnSelectTourLevel", &LevelSelection::btnSelectTourLevel)
      .add("Next", &LevelSelection::Next)
      .add("btn_back", &LevelSelection::btn_back)
      .add("LevelBack", &LevelSelection::LevelBack)
      .add("TourBack", &LevelSelection::TourBack)
      .add("showTourPanel", &LevelSelection::showTourPanel)
      .add("hideTourPanel", &LevelSelection::hideTourPanel)
      .add("showLevelPanel", &LevelSelection::showLevelPanel)
      .add("hideLevelPanel", &LevelSelection::hideLevelPanel)
      .add("ShowModeSelectPanel", &LevelSelection::ShowModeSelectPanel)
      .add("HideModeSelectPanel", &LevelSelection::HideModeSelectPanel)
      .add("ShowAd", &LevelSelection::ShowAd)
      .add("PlaySound", &LevelSelection::PlaySound)
      .add("SideANimUp", &LevelSelection::SideANimUp)
      .add("SideAnimDown", &LevelSelection::SideAnimDown)
      .add("startDialog", &LevelSelection::startDialog);
}

std::string LevelSelection::tour_key(int index) {
  return TOUR_KEY_PREFIX + std::to_string(index);
}

void LevelSelection::start() {
  invoke("ShowAd", AD_DELAY);
  SoundManager::EnsureExists(world());
  create_tour_keys();
  world().clock().set_time_scale(1);
  lock_story_buttons();
  unlock_tour_buttons();
}

// Keys are created once, on the first visit; a tour unlocked before that
// keeps its value. The next save of the progress flushes them.
void LevelSelection::create_tour_keys() {
  Store& s = store();
  if (!s.has(TOUR_SET_KEY)) s.set(TOUR_SET_KEY, 0);
  for (size_t i = 0; i < TourLevel.size(); ++i) s.get_in_range(tour_key(int(i)), 0, 0, 1);
  // A flag of 1 means an earlier visit has already filled in the keys. Otherwise the flag is set,
  // and only keys that do not exist yet receive 0.
  if (s.get_in_range(TOUR_SET_KEY, 0, 0, 1) == 1) return;
  s.set(TOUR_SET_KEY, 1);
  for (size_t i = 0; i < TourLevel.size(); ++i) {
    const std::string key = tour_key(int(i));
    if (!s.has(key)) s.set(key, 0);
  }
}

void LevelSelection::lock_story_buttons() {
  const int unlocked = Preferences::Instance().LevelUnlock();
  const LevelContent& content = LevelContent::of(world());
  for (size_t i = 0; i < levels.size(); ++i) {
    Button* b = levels[i].get();
    if (!b) continue;
    // Levels count from 1 and the index from 0: with 3 unlocked, index 2 is level 3 and open,
    // while index 3 is level 4 and locked.
    const bool locked = int(i) + 1 > unlocked;
    const bool playable = content.story_playable(int(i) + 1);
    // Being unlocked is not enough: a level without content stays untappable and shows its
    // "unavailable" child instead.
    b->interactable = !locked && playable;
    set_child_active(levels[i], UNAVAILABLE_CHILD, !playable);
    Object* lock = child_of(levels[i], LOCK_CHILD);
    if (!locked) {
      if (lock) lock->set_active(false);
      continue;
    }
    // Only a locked button gets this far. The code picks its picture but does not switch the lock
    // on, so the lock's visibility comes from the scene.
    if (Image* picture = lock ? lock->get_component<Image>() : nullptr)
      picture->picture =
          multipleLocks && i < multipleLockSprite.size() ? multipleLockSprite[i] : lockSprite;
  }
}

// Unlike the story buttons, locked tours are not made untappable here: a tap shows what opens the
// tour, and btnSelectTourLevel() holds back the Next button.
void LevelSelection::unlock_tour_buttons() {
  for (size_t i = 0; i < TourLevel.size(); ++i) {
    const bool unlocked = tour_unlocked(int(i));
    if (unlocked) set_child_active(TourLevel[i], LOCK_CHILD, false);
    set_child_active(TourLevel[i], OPENS_CHILD, !unlocked);
    set_child_active(TourLevel[i], UNAVAILABLE_CHILD, !tour_playable(int(i)));
  }
}

bool LevelSelection::tour_unlocked(int index) const {
  return store().get(tour_key(index)) == 1;
}

bool LevelSelection::tour_playable(int index) const {
  return LevelContent::of(world()).tour_playable(index);
}

// The information of a tour, then what opens it while it is locked, or that
// it cannot be played yet.
std::string LevelSelection::tour_text(int index) const {
  if (index < 0 || size_t(index) >= tourInfo.size()) return {};
  std::string text = tourInfo[size_t(index)];
  // Joins the parts with one space and skips empty ones, so a tour without information text does
  // not begin with a blank.
  const auto add = [&text](const std::string& line) {
    if (line.empty()) return;
    if (!text.empty()) text += ' ';
    text += line;
  };
  // The lock line comes first: a tour that is both locked and without content shows only what
  // opens it.
  if (!tour_unlocked(index)) {
    if (size_t(index) < tourLockInfo.size()) add(tourLockInfo[size_t(index)]);
  } else if (!tour_playable(index)) {
    add(UNAVAILABLE_INFO);
  }
  return text;
}

// Once per frame: the back key leaves whichever panel is in view.
void LevelSelection::update() {
  if (!MenuKeyboard::back_pressed(world().system<Input>())) return;
  switch (shown_) {
    case Shown::Modes:
      return btn_back();
    case Shown::Levels:
      return LevelBack();
    case Shown::Tours:
      return TourBack();
  }
}

void LevelSelection::PlaySound() {
  if (SoundManager::Instance) SoundManager::Instance->ClickSound();
}

void LevelSelection::ModeSelect(int id) {
  // Once a mode is chosen the mode panel slides away; a second tap on it
  // meanwhile must not open the other panel over the first.
  if (shown_ != Shown::Modes) return;
  PlaySound();
  // An id other than 0 or 1 leaves the mode panel where it is.
  if (id == 1)
    showTourPanel();
  else if (id == 0)
    showLevelPanel();
  else
    return;
  HideModeSelectPanel();
}

void LevelSelection::showTourPanel() {
  PlaySound();
  cancel_invoke("hideTourPanel");  // left over from a Back just before
  set_active(TourPanel, true);
  shown_ = Shown::Tours;
  HideModeSelectPanel();
}

void LevelSelection::showLevelPanel() {
  // Back schedules this hide one second ahead. If the panel is reopened within that second, the
  // pending call would switch it off again while in use.
  cancel_invoke("hideLevelPanel");
  set_active(LevelPanel, true);
  shown_ = Shown::Levels;
  HideModeSelectPanel();
}

void LevelSelection::HideModeSelectPanel() {
  if (Object* p = ModeSelectPanel.get())
    tween::move_local_y(*p, MODE_PANEL_HIDDEN_Y, PANEL_SLIDE_SECONDS);
}

void LevelSelection::ShowModeSelectPanel() {
  // Changes as the slide starts, not when it ends, so the mode buttons and the back key already
  // act for the mode panel while it is moving.
  shown_ = Shown::Modes;
  if (Object* p = ModeSelectPanel.get())
    tween::move_local_y(*p, MODE_PANEL_SHOWN_Y, PANEL_SLIDE_SECONDS);
}

void LevelSelection::hideTourPanel() {
  PlaySound();
  set_active(TourPanel, false);
}

void LevelSelection::hideLevelPanel() {
  set_active(LevelPanel, false);
}

void LevelSelection::TourBack() {
  PlaySound();
  ShowModeSelectPanel();
  // The tour panel stays in view while the mode panel slides back over it.
  invoke("hideTourPanel", PANEL_SLIDE_SECONDS);
}

void LevelSelection::LevelBack() {
  PlaySound();
  ShowModeSelectPanel();
  invoke("hideLevelPanel", PANEL_SLIDE_SECONDS);
}

// levelNum counts from 1, and so does the loop: choosing 2 lights levels[1] and clears the rest.
// There is no lock test here; lock_story_buttons() has to have made closed levels untappable.
void LevelSelection::btnSelectLevel(int levelNum) {
  PlaySound();
  Preferences::Instance().set_Level(levelNum);
  for (size_t i = 1; i <= levels.size(); ++i)
    set_child_active(levels[i - 1], SELECT_CHILD, int(i) == levelNum);
  Preferences::Instance().set_Mode(0);
}

// Tours count from 0, so levelNum is the index itself. Even a locked tour is stored as the current
// one; hiding tourNextBtn is what keeps it from being started from this panel.
void LevelSelection::btnSelectTourLevel(int levelNum) {
  PlaySound();
  Preferences::Instance().set_CurTourLevel(levelNum);
  for (size_t i = 0; i < TourLevel.size(); ++i)
    set_child_active(TourLevel[i], SELECT_CHILD, int(i) == levelNum);
  if (Text* info = TourInfoText.get()) info->text = tour_text(levelNum);
  set_active(tourNextBtn, tour_unlocked(levelNum) && tour_playable(levelNum));
  Preferences::Instance().set_Mode(1);
}

// Nothing is handed over here: the loading screen and the gameplay scene read the mode and level
// from the stored preferences.
void LevelSelection::Next() {
  PlaySound();
  world().load_scene("LoadingScene");
}

void LevelSelection::btn_back() {
  PlaySound();
  world().load_scene("MainMenu");
}

void LevelSelection::ShowAd() {
  if (AdsManager* ads = AdsManager::instance())
    ads->Show_Priority_InterStitialAd(AdNetworkPriorities::Admob);
}

void LevelSelection::tilt(int index, float z_degrees) {
  // Also covers an empty Buttons list, for which the two side animations still run but tilt
  // nothing.
  if (index < 0 || size_t(index) >= Buttons.size()) return;
  if (Object* b = Buttons[size_t(index)].get())
    tween::rotate_local(*b, {0, 0, z_degrees}, SIDE_TILT_SECONDS);
}

// Tilts one button per step, then hands over to SideAnimDown(), which straightens them in reverse.
// With three buttons, 0, 1 and 2 tilt, the index reaches 3 and is set back to 2, and a step later
// 2, 1 and 0 straighten. Each method schedules the other at its end, so the wave repeats once
// started.
void LevelSelection::SideANimUp() {
  const int count = int(Buttons.size());
  if (curButtonId >= count) {
    curButtonId = count - 1;
    invoke("SideAnimDown", SIDE_STEP_SECONDS);
    return;
  }
  tilt(curButtonId, SIDE_TILT_DEGREES);
  ++curButtonId;
  invoke("SideANimUp", SIDE_STEP_SECONDS);
}

void LevelSelection::SideAnimDown() {
  // Going below the first button turns the wave round: -1 becomes 0, and the next step tilts
  // button 0 again.
  if (curButtonId < 0) {
    curButtonId = 0;
    invoke("SideANimUp", SIDE_STEP_SECONDS);
    return;
  }
  tilt(curButtonId, 0);
  --curButtonId;
  invoke("SideAnimDown", SIDE_STEP_SECONDS);
}

}  // namespace wh
