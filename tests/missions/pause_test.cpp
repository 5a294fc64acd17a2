// Every mission waits in game seconds: the pause button holds them all.
#include <gtest/gtest.h>

#include <functional>

#include "actors/car_controller.hpp"
#include "flow/game_manager.hpp"
#include "mission_levels.hpp"
#include "platform/paths/minimap_follow.hpp"

namespace wh::test {
namespace {

// One mission with a predicate that is false until its first delayed step has happened and true
// from then on.
struct PauseCase {
  const char* name;
  json level;
  bool drives;  // a car must roll into the trigger first
  // The first step of the mission, due 1 s after it began.
  std::function<bool(MissionWorld&)> first_step_done;
};

std::vector<PauseCase> cases() {
  auto car_gone = [](MissionWorld& w) { return !w.active("Level/Car"); };
  json start = {object("Jeep"),
                object("Start", {{{"type", "Level2StartMechanism"}, {"Jeep", "Level/Jeep"}}})};
  start[0]["position"] = {50, 0, 30};
  return {
      {"StartCutscene", opening_cutscene(), false,
       [](MissionWorld& w) { return w.active("Level/OfficerCanv"); }},
      {"Level1Parking", level1_arrival(), true, car_gone},
      {"Level2Parking", level2_parking(), true, car_gone},
      {"Level3Parking", level3_parking(false), true, car_gone},
      {"Level3Parking on parking", level3_parking(true), true,
       [](MissionWorld& w) { return w.gm().isCompleted; }},
      {"Level7Parking", level7_parking(), true, [](MissionWorld& w) { return w.gm().isCompleted; }},
      {"Level2StartMechanism", start, false,
       [](MissionWorld& w) {
         // Pointing the minimap at the jeep is the delayed step here, so object identity is
         // compared.
         return w.obj("Canvas/MapHolder/Map")->get_component<MinimapFollow>()->get_target() ==
                w.obj("Level/Jeep");
       }},
  };
}

TEST(MissionPause, PausingHoldsEverySequenceAndDelayedCall) {
  for (PauseCase& c : cases()) {
    SCOPED_TRACE(c.name);
    MissionWorld w(c.level);
    w.step();
    // For missions that begin with the level, time counts from here; for the driving ones
    // until_taken moves the start to the car's entry.
    w.mark();
    if (c.drives) {
      w.push("Level/Car", CAR_SPEED);
      ASSERT_TRUE(w.until_taken("Level/Car"));
    }
    w.run_to(0.5);
    w.pause();
    // Twenty real seconds are far more than the half second still to wait, so a delay counted in
    // real time would end here.
    w.run_unscaled(20);
    EXPECT_FALSE(c.first_step_done(w)) << "the step came while paused";
    w.resume();
    // Game time goes on from 0.5 s. A wait restarted by resuming would end at 1.5 s and fail the
    // check at 1.05 s, so the remainder must have been kept.
    w.run_to(0.95);
    EXPECT_FALSE(c.first_step_done(w));
    w.run_to(1.05);
    EXPECT_TRUE(c.first_step_done(w));
  }
}

}  // namespace
}  // namespace wh::test
