#include "flow/level_manager.hpp"

#include <fmt/format.h>

#include <algorithm>

#include "ads/ads_manager.hpp"
#include "flow/game_manager.hpp"
#include "flow/level_content.hpp"
#include "flow/preferences.hpp"
#include "flow/timer.hpp"
#include "platform/core/log.hpp"
#include "platform/core/world.hpp"
#include "platform/services/analytics.hpp"

namespace wh {

WH_REGISTER_COMPONENT(LevelManager)

namespace {

void set_active(const ObjRef& o, bool on) {
  if (Object* x = o.get()) x->set_active(on);
}

// A stored index outside the content's arrays can only come from content that
// does not match the level buttons; play the nearest level that exists.
// `first` is how the first entry is numbered in the message (levels count
// from 1, tours from 0).
int clamp_index(int index, int count, const char* what, int first) {
  const int clamped = std::clamp(index, 0, count - 1);
  if (clamped != index)
    Log::warning("LevelManager: stored {} {} is outside the {} the scene holds; playing {}", what,
                 index + first, count, clamped + first);
  return clamped;
}

// A root without content would start a level that can never end: fail it at
// once, with the reason on the failure panel.
bool refuse_empty(const ObjRef& root, const std::string& what) {
  Object* r = root.get();
  // The root's template is built now, so that one that cannot be built ends here too.
  if (r) r->world().build_deferred(r);
  if (r && LevelContent::holds_content(*r)) return false;
  Log::error("LevelManager: {} is not yet available: its root holds no content", what);
  if (GameManager* gm = GameManager::Instance) gm->GameOver(GameManager::REASON_NOT_AVAILABLE);
  return true;
}

void give_countdown(float seconds) {
  if (Timer* t = Timer::Instance)
    t->totalTime = seconds;
  else
    Log::error("LevelManager: the scene has no Timer to take the level's time limit");
}

}  // namespace

void LevelManager::describe(Fields& f) {
  f("Levels", Levels)("TourLevels", TourLevels)("levelTime", levelTime)(
      "TourlevelTime", TourlevelTime)("Player", Player)("respawnPlayer", respawnPlayer)(
      "playerSpawns", playerSpawns)("curLevel", curLevel)("testLevel", testLevel)(
      "testLevelNum", testLevelNum)("ZooLive", ZooLive);
}

std::string LevelManager::check() const {
  if (levelTime.size() != Levels.size())
    return fmt::format("levelTime has {} entries for {} Levels: one time limit per story level",
                       levelTime.size(), Levels.size());
  if (TourlevelTime.size() != TourLevels.size())
    return fmt::format(
        "TourlevelTime has {} entries for {} TourLevels: one time limit per tour level",
        TourlevelTime.size(), TourLevels.size());
  if (respawnPlayer && playerSpawns.size() != Levels.size())
    return fmt::format(
        "playerSpawns has {} entries for {} Levels: respawnPlayer needs one per story level",
        playerSpawns.size(), Levels.size());
  return {};
}

void LevelManager::start() {
  Preferences& prefs = Preferences::Instance();
  if (testLevel) {
    curLevel = testLevelNum;
    prefs.set_Level(testLevelNum);  // stored, so the override outlives the run
  } else {
    curLevel = prefs.Level();
  }
  if (Levels.empty()) {
    Log::error("LevelManager: the scene holds no story levels");
    return;
  }
  curLevel = clamp_index(curLevel - 1, story_level_count(), "story level", 1) + 1;
  place_player();
  if (prefs.Mode() == 0)
    start_story();
  else
    start_tour(prefs.CurTourLevel());
}

bool LevelManager::story_playable(int level) const {
  if (level < 1 || level > story_level_count()) return false;
  const Object* root = Levels[size_t(level - 1)].get();
  return root && LevelContent::holds_content(*root);
}

void LevelManager::place_player() {
  Object* player = Player.get();
  if (!player || !respawnPlayer) return;
  const size_t i = size_t(curLevel - 1);
  Object* spawn = i < playerSpawns.size() ? playerSpawns[i].get() : nullptr;
  if (!spawn) return;
  player->node().set_position(spawn->node().position());
  player->node().set_rotation(spawn->node().rotation());
}

void LevelManager::start_story() {
  const size_t i = size_t(curLevel - 1);
  if (refuse_empty(Levels[i], fmt::format("story level {}", curLevel))) return;
  set_active(Levels[i], true);
  give_countdown(levelTime[i]);
  set_active(ZooLive, false);
  if (AdsManager* ads = AdsManager::instance()) ads->UnityAnalytics_levelStart(curLevel);
}

void LevelManager::start_tour(int tour) {
  if (TourLevels.empty()) {
    Log::error("LevelManager: tour mode, but the scene holds no tour levels");
    return;
  }
  const int t = clamp_index(tour, int(TourLevels.size()), "tour index", 0);
  if (refuse_empty(TourLevels[size_t(t)], fmt::format("tour {}", t))) return;
  world().system<Analytics>().custom_event("level_start1", {{"level_index", t + 1}});
  set_active(TourLevels[size_t(t)], true);
  give_countdown(TourlevelTime[size_t(t)]);
  set_active(ZooLive, true);
}

}  // namespace wh
