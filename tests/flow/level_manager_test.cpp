/*
 * Checks the state the gameplay scene is in right after loading: the active level or tour, the
 * timer, the logged events, the player's place and the corrected store. Each test builds its own
 * FlowWorld and sets progress or content before load_gameplay, because the level is chosen during
 * the load. The last test instead edits the scene's JSON and expects the load to be refused with a
 * message.
 */
#include <gtest/gtest.h>

#include "flow/game_manager.hpp"
#include "flow/level_manager.hpp"
#include "flow/preferences.hpp"
#include "flow/timer.hpp"
#include "flow_fixture.hpp"
#include "platform/core/log.hpp"
#include "platform/store/store.hpp"

namespace wh::test {
namespace {

// Which roots are active, as "Level3" / "Tour1"; empty when none.
std::vector<std::string> active_roots(FlowWorld& w) {
  // Comparing this list with a single name also proves that no other level or tour was left on.
  // active_self reads the root's own switch, whatever its holder's state.
  std::vector<std::string> out;
  for (const char* holder : {"Levels", "Tours"})
    for (Object* o : w.obj(holder)->children())
      if (o->active_self()) out.push_back(o->name());
  return out;
}

using Names = std::vector<std::string>;

// No progress is set here, so this covers the start from the default store.
TEST(LevelManagerStart, StoryLevelOne) {
  FlowWorld w;
  w.load_gameplay();
  EXPECT_EQ(active_roots(w), Names{"Level1"});
  EXPECT_EQ(w.lm().curLevel, 1);
  EXPECT_EQ(w.timer().totalTime, 100.0f);
  EXPECT_FALSE(w.timer().startTimer) << "the mission content starts it";
  EXPECT_FALSE(w.active("ZooLive"));
  const auto start = w.events("level_start");
  ASSERT_EQ(start.size(), 1u);
  EXPECT_EQ(FlowWorld::level_index(start[0]), 1);
  EXPECT_TRUE(w.events("level_start1").empty());
  EXPECT_EQ(w.obj("Player")->node().position(), Vec3(10, 0, -5));
}

// The stored tour index counts from 0 while names and the event's index count from 1, so index 2
// plays Tour3 and reports 3. The story level stays 6, which is what puts the player at (60, 0,
// -30).
TEST(LevelManagerStart, TourIndexTwo) {
  FlowWorld w;
  w.set_progress(6, 6, 1, 2);
  w.load_gameplay();
  EXPECT_EQ(active_roots(w), Names{"Tour3"});
  EXPECT_EQ(w.timer().totalTime, 152.0f);
  EXPECT_TRUE(w.active("ZooLive"));
  const auto start = w.events("level_start1");
  ASSERT_EQ(start.size(), 1u);
  EXPECT_EQ(FlowWorld::level_index(start[0]), 3);
  EXPECT_TRUE(w.events("level_start").empty());
  EXPECT_EQ(w.obj("Player")->node().position(), Vec3(60, 0, -30))
      << "the spawn point still follows the stored story level";
}

TEST(LevelManagerStart, TestLevelOverridesAndStoresTheLevel) {
  FlowWorld w;
  w.set_progress(2, 9);
  GameplayContent c;
  c.test_level = true;
  c.test_level_num = 4;
  w.load_gameplay(c);
  EXPECT_EQ(active_roots(w), Names{"Level4"});
  EXPECT_EQ(w.lm().curLevel, 4);
  EXPECT_EQ(w.timer().totalTime, 130.0f);
  // A second Store opened on the same path sees only what has reached the file, so a value still
  // held in memory would fail here.
  EXPECT_EQ(Store(w.store().path()).get("level"), 4) << "stored and flushed";
  EXPECT_EQ(FlowWorld::level_index(w.events("level_start").at(0)), 4);
}

// The level choice must not depend on the respawn: Level3 is still activated while the player
// keeps the origin.
TEST(LevelManagerStart, WithoutRespawnThePlayerStaysWhereItIs) {
  FlowWorld w;
  w.set_progress(3, 3);
  GameplayContent c;
  c.respawn_player = false;
  w.load_gameplay(c);
  EXPECT_EQ(w.obj("Player")->node().position(), Vec3(0, 0, 0));
  EXPECT_EQ(active_roots(w), Names{"Level3"});
}

// One row per stored state. Story levels run from 1 to 10 and tours from 0 to 4, so tour 4 is in
// range and plays Tour5, while level 0 is corrected to 1.
struct ClampCase {
  const char* name;
  int level;
  int mode;
  int tour;
  const char* played;
  const char* warning;  // part of the log line; null when in range
  int stored_level;     // what the store holds afterwards
  int stored_tour;
};

// Out-of-range stored indexes are corrected where the progress is read, once,
// with a warning, and the corrected value is what the store then holds.
TEST(LevelManagerStart, StoredIndexesOutsideTheirRangeAreCorrected) {
  const ClampCase cases[] = {
      {"level past the last", 12, 0, 0, "Level10", "\"level\" holds 12, outside 1 to 10", 10, 0},
      {"level zero", 0, 0, 0, "Level1", "\"level\" holds 0", 1, 0},
      {"tour past the last", 1, 1, 7, "Tour5", "\"curtourlevel\" holds 7, outside 0 to 4", 1, 4},
      {"negative tour", 1, 1, -1, "Tour1", "\"curtourlevel\" holds -1", 1, 0},
      {"last tour", 1, 1, 4, "Tour5", nullptr, 1, 4},
  };
  for (const ClampCase& c : cases) {
    SCOPED_TRACE(c.name);
    FlowWorld w;
    w.set_progress(c.level, 1, c.mode, c.tour);
    w.load_gameplay();
    EXPECT_EQ(active_roots(w), Names{c.played});
    // An exact count catches a second warning for the same value. The in-range row expects no
    // "outside" at all although earlier rows log it, so the log has to start empty for each world.
    if (c.warning)
      EXPECT_EQ(Log::count(c.warning), 1);
    else
      EXPECT_FALSE(Log::contains("outside"));
    // Both keys are checked in every row, so correcting one must leave the other alone: tour 7
    // becomes 4 while level stays 1.
    EXPECT_EQ(w.store().get("level"), c.stored_level);
    EXPECT_EQ(w.store().get("curtourlevel"), c.stored_tour);
  }
}

// A level whose root holds nothing could never end: it fails at once, and its
// empty root stays off.
TEST(LevelManagerStart, AStoryLevelOrTourWithoutContentFailsAtOnce) {
  struct Case {
    int mode;
    const char* root;
  };
  for (const Case c : {Case{0, "Levels/Level2"}, Case{1, "Tours/Tour3"}}) {
    SCOPED_TRACE(c.root);
    FlowWorld w;
    // Level 2 and tour index 2 are stored in both cases, and the mode picks which one is played.
    // With one playable level and two playable tours, each is the first without content.
    w.set_progress(2, 2, c.mode, 2);
    GameplayContent content;
    content.playable_levels = 1;
    content.playable_tours = 2;
    w.load_gameplay(content);
    // isOver without isCompleted tells a failed level from a won one.
    EXPECT_TRUE(w.gm().isOver);
    EXPECT_FALSE(w.gm().isCompleted);
    EXPECT_TRUE(w.active("Canvas/pnGameOver"));
    EXPECT_FALSE(w.obj(c.root)->active_self());
    EXPECT_TRUE(Log::contains(LogLevel::Error, "not yet available"));
  }
}

// The same JSON is edited step by step through the reference lm. The levelTime and TourlevelTime
// mistakes are each undone before the next one is made, so each message comes from one mismatch.
TEST(LevelManagerScene, MismatchedArraysAreRefusedAtLoad) {
  FlowWorld w;
  nlohmann::json scene = FlowWorld::gameplay_scene();
  nlohmann::json& lm = scene["objects"][1]["components"][1];
  // Index 9 is the last of ten entries; the push_back after the check restores the length.
  lm["levelTime"].erase(9);
  EXPECT_NE(w.load_error(scene).find("levelTime has 9 entries for 10 Levels"), std::string::npos);
  lm["levelTime"].push_back(200);
  lm["TourlevelTime"].push_back(200);
  EXPECT_NE(w.load_error(scene).find("TourlevelTime has 6 entries for 5 TourLevels"),
            std::string::npos);
  lm["TourlevelTime"].erase(5);
  lm["playerSpawns"].erase(0);
  EXPECT_NE(w.load_error(scene).find("playerSpawns has 9 entries"), std::string::npos);
  // playerSpawns is still one entry short here, so this load shows that its length matters only
  // while respawning is on.
  lm["respawnPlayer"] = false;
  w.load_gameplay(scene);
}

}  // namespace
}  // namespace wh::test
