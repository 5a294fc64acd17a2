#pragma once
// The level content loader: at the start of the gameplay scene it activates
// the one story or tour root to be played, places the player, gives the
// countdown its limit, switches the live zoo and reports the level start.
#include <string>
#include <vector>

#include "platform/core/component.hpp"

namespace wh {

class LevelManager : public Component {
  WH_COMPONENT(LevelManager)
 public:
  std::vector<ObjRef> Levels;        // story level n is entry n - 1
  std::vector<ObjRef> TourLevels;    // by 0-based tour index
  std::vector<float> levelTime;      // seconds, one per story level
  std::vector<float> TourlevelTime;  // seconds, one per tour level
  ObjRef Player;
  bool respawnPlayer = false;
  std::vector<ObjRef> playerSpawns;  // one per story level
  int curLevel = 0;
  bool testLevel = false;
  int testLevelNum = 1;
  ObjRef ZooLive;

  void describe(Fields& f) override;
  std::string check() const override;
  void start() override;

  int story_level_count() const { return int(Levels.size()); }
  // Story level `level` (from 1) exists and its root holds its content.
  bool story_playable(int level) const;

 private:
  void place_player();
  void start_story();
  void start_tour(int tour);
};

}  // namespace wh
