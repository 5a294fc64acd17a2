// The parking triggers that end a drive: who they react to, how often, and
// what they do to the vehicle and the level.
#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "actors/car_controller.hpp"
#include "flow/game_manager.hpp"
#include "flow/timer.hpp"
#include "mission_levels.hpp"
#include "platform/anim/animator.hpp"
#include "platform/core/log.hpp"
#include "platform/paths/waypoint_mover.hpp"
#include "platform/physics/box_collider.hpp"
#include "platform/physics/rigid_body.hpp"
#include "platform/render/mesh_renderer.hpp"

namespace wh::test {
namespace {

// The level is a builder, not a finished json, so a test picks the car's tag and gets its own copy
// to alter. Vehicles added or components swapped for one world don't reach the next.
struct TriggerCase {
  const char* name;
  std::function<json(const std::string& tag)> level;
};

// The order matters: the tests for triggers that fire once loop from index 1 to 3 and so leave out
// Level1Parking, which stays armed. Keep that row first, and raise the bound of 4 in those loops
// when adding a row.
const TriggerCase TRIGGERS[] = {
    {"Level1Parking", [](const std::string& tag) { return level1_arrival(tag); }},
    {"Level2Parking", [](const std::string& tag) { return level2_parking(tag); }},
    {"Level3Parking", [](const std::string& tag) { return level3_parking(false, tag); }},
    {"Level7Parking", [](const std::string& tag) { return level7_parking(tag); }},
};

// Each of the three parts of a trigger on its own, so that one left on (a
// marker still showing over a spent trigger) shows.
std::string trigger_parts(MissionWorld& w) {
  // The components are dereferenced without a null check, so "Level/Park" must still carry its
  // BoxCollider and MeshRenderer. The sphere test below, which swaps the box out, does not call
  // this.
  Object* park = w.obj("Level/Park");
  const auto on = [](bool b) { return b ? " on" : " off"; };
  // The three states become one string, so a single comparison covers them and a failure names the
  // part that differs. A spent trigger whose marker still shows reads "collider off, renderer off,
  // marker on".
  return std::string("collider") + on(park->get_component<BoxCollider>()->enabled()) +
         ", renderer" + on(park->get_component<MeshRenderer>()->enabled()) + ", marker" +
         on(w.active("Level/Park/Marker"));
}

// Both constants are compared letter by letter with the result of trigger_parts, so wording, order
// and commas must change together with it.
constexpr const char* ARMED = "collider on, renderer on, marker on";
constexpr const char* DISARMED = "collider off, renderer off, marker off";

// Controls are shown and the countdown started first, so that a trigger wrongly reacting would
// have something visible to hide and to stop. The checks then go through the effects of a parking
// one by one.
TEST(ParkingTriggers, VehiclesTaggedOtherwiseThanPlayerChangeNothing) {
  for (const TriggerCase& t : TRIGGERS) {
    for (const char* tag : {"PublicVehicle", "Untagged"}) {
      SCOPED_TRACE(std::string(t.name) + " with " + tag);
      MissionWorld w(t.level(tag));
      w.step();
      w.gm().ShowCarControls();
      w.timer().StartTimer();
      w.push("Level/Car", CAR_SPEED);
      w.run_to(40);  // through the trigger and long past every timetable
      EXPECT_TRUE(w.controller("Level/Car").enabled());
      EXPECT_TRUE(w.active("Level/Car"));
      EXPECT_EQ(w.body("Level/Car").constraints, RigidbodyConstraints::None);
      // Distance is the proof that the other checks mean something: a car that had stopped short
      // of the trigger would pass them too.
      EXPECT_GT(w.obj("Level/Car")->node().position().z, 100) << "it rolled on through";
      EXPECT_EQ(trigger_parts(w), ARMED);
      EXPECT_FLOAT_EQ(w.local_y("Canvas/CarControls"), GameManager::CONTROLS_SHOWN_Y);
      EXPECT_TRUE(w.timer().startTimer);
      EXPECT_FALSE(w.gm().isCompleted);
      EXPECT_FALSE(w.active("Canvas/Fader/Fade"));
      EXPECT_FALSE(Log::contains("Player Enter"));
    }
  }
}

// The three triggers that end a drive for good.
TEST(ParkingTriggers, FireOnceAndFindThemselvesDisarmedAfterwards) {
  // Index 0, Level1Parking, is skipped because it neither disarms nor freezes.
  for (int i = 1; i < 4; ++i) {
    const TriggerCase& t = TRIGGERS[i];
    SCOPED_TRACE(t.name);
    json level = t.level("Player");
    // Starting 15 units further back at the same speed, it reaches the trigger 15 / CAR_SPEED
    // seconds after the first car, when that one has already been taken.
    level.push_back(vehicle("Second", "Player", {3, 0, CAR_START_Z - 15}));  // its own lane
    MissionWorld w(level);
    w.step();
    w.push("Level/Car", CAR_SPEED);
    w.push("Level/Second", CAR_SPEED);
    ASSERT_TRUE(w.until_taken("Level/Car"));
    // Checked in the very step in which the controller went off, so disarming may not wait for the
    // hand-over a second later.
    EXPECT_EQ(trigger_parts(w), DISARMED);
    w.run_to(4);  // the second car has passed the trigger's place by now
    // The position rules out a second car that is untouched merely because it has not arrived yet.
    EXPECT_GT(w.obj("Level/Second")->node().position().z, 10);
    EXPECT_TRUE(w.controller("Level/Second").enabled());
    EXPECT_EQ(w.body("Level/Second").constraints, RigidbodyConstraints::None);
  }
}

// Disarming switches off a box; a trigger volume of another shape stays
// on, and the trigger must still take no second vehicle.
TEST(ParkingTriggers, FireOnceWhateverTheShapeOfTheirVolume) {
  for (int i = 1; i < 4; ++i) {
    const TriggerCase& t = TRIGGERS[i];
    SCOPED_TRACE(t.name);
    json level = t.level("Player");
    // This reference relies on the trigger being the last object of the level. It points into the
    // array, so it must be used up before the push_back below, which may move the elements and
    // leave it dangling.
    json& park = level.back();
    // Slot 0 has to be the box collider, since the entry is replaced whole. The radius of 5 is
    // more than the 3 units by which the second car is set aside.
    park["components"][0] = {{"type", "SphereCollider"}, {"isTrigger", true}, {"radius", 5}};
    level.push_back(vehicle("Second", "Player", {3, 0, CAR_START_Z - 15}));
    MissionWorld w(level);
    w.step();
    w.push("Level/Car", CAR_SPEED);
    w.push("Level/Second", CAR_SPEED);
    ASSERT_TRUE(w.until_taken("Level/Car"));
    w.run_to(4);
    EXPECT_GT(w.obj("Level/Second")->node().position().z, 10);
    // With the volume still on, the second car does enter it; an enabled controller shows that the
    // trigger itself remembers having fired.
    EXPECT_TRUE(w.controller("Level/Second").enabled());
  }
}

// Both cars start at the same z with the same speed, so the second entry can come before disarming
// has had any effect on the physics.
TEST(ParkingTriggers, TwoVehiclesArrivingTogetherOnlyTheFirstIsTaken) {
  for (int i = 1; i < 4; ++i) {
    const TriggerCase& t = TRIGGERS[i];
    SCOPED_TRACE(t.name);
    json level = t.level("Player");
    level.push_back(vehicle("Beside", "Player", {2.5f, 0, CAR_START_Z}));
    MissionWorld w(level);
    w.step();
    w.push("Level/Car", CAR_SPEED);
    w.push("Level/Beside", CAR_SPEED);
    // A fixed time instead of until_taken, because either car may be the one that is taken.
    w.run_to(0.8);
    // Counts the controllers that were switched off: 0 means the trigger missed both, 2 that it
    // took both. Which of the two it was is left open.
    const int taken =
        int(!w.controller("Level/Car").enabled()) + int(!w.controller("Level/Beside").enabled());
    EXPECT_EQ(taken, 1);
  }
}

TEST(Level1Parking, NeitherFreezesNorDisarmsAndPutsTheCarAwayAfterASecond) {
  MissionWorld w(level1_arrival());
  w.step();
  w.gm().ShowCarControls();
  w.timer().StartTimer();
  // 70 frames of 1/60 s are about 1.17 s, enough for the one-second slide of the controls to end
  // before the trigger sends them out again.
  w.step(70);
  w.push("Level/Car", CAR_SPEED);
  // An assertion, because the times given to run_to below count from this entry and mean nothing
  // if the car was not taken.
  ASSERT_TRUE(w.until_taken("Level/Car"));
  EXPECT_TRUE(Log::contains("Player Enter"));
  EXPECT_EQ(trigger_parts(w), ARMED);
  EXPECT_EQ(w.body("Level/Car").constraints, RigidbodyConstraints::None);
  EXPECT_FALSE(w.timer().startTimer);
  EXPECT_TRUE(w.active("Canvas/Fader/Fade"));
  // The place at entry; 0.9 s later the car must be 0.9 * CAR_SPEED further on, which a frozen or
  // braked body would miss.
  const float z = w.obj("Level/Car")->node().position().z;
  w.run_to(0.9);
  EXPECT_NEAR(w.obj("Level/Car")->node().position().z - z, 0.9f * CAR_SPEED, 0.5f)
      << "without its controller the car rolls on under the physics alone";
  EXPECT_TRUE(w.active("Level/Car"));
  // The checks at 0.9 and 1.1 s bracket the hand-over, which is due one second after entry.
  w.run_to(1.1);
  EXPECT_FALSE(w.active("Level/Car"));
  EXPECT_FALSE(w.active("Level/CarCam"));
  EXPECT_TRUE(w.active("Level/ParkingCam"));
  EXPECT_EQ(trigger_parts(w), ARMED);
  EXPECT_FLOAT_EQ(w.local_y("Canvas/CarControls"), GameManager::CONTROLS_HIDDEN_Y);
}

TEST(Level2Parking, FreezesTheVehicleAndHandsOverToTheShooter) {
  MissionWorld w(level2_parking("Player", "Follow the tracks"));
  w.step();
  w.timer().StartTimer();
  w.gm().ShowCarControls();
  w.step(70);
  w.push("Level/Car", CAR_SPEED);
  ASSERT_TRUE(w.until_taken("Level/Car"));
  EXPECT_EQ(trigger_parts(w), DISARMED);
  EXPECT_EQ(w.body("Level/Car").constraints, RigidbodyConstraints::FreezeAll);
  EXPECT_TRUE(w.active("Canvas/Fader/Fade"));
  // The place where the car was frozen. The tolerance of 0.05 leaves room for what the physics
  // still moves in the step of the freeze, far less than a rolling car covers in 0.9 s.
  const Vec3 stood = w.obj("Level/Car")->node().position();
  w.run_to(0.9);
  EXPECT_LT(glm::distance(w.obj("Level/Car")->node().position(), stood), 0.05f);
  EXPECT_FALSE(w.active("Level/Shooter"));
  w.run_to(1.05);
  EXPECT_FALSE(w.active("Level/Car"));
  EXPECT_FALSE(w.active("Level/VehicleCam"));
  EXPECT_TRUE(w.active("Level/Shooter"));
  EXPECT_FLOAT_EQ(w.local_y("Canvas/CarControls"), GameManager::CONTROLS_HIDDEN_Y);
  w.run_to(2.5);
  // rfind from position 0 gives 0 just when the message begins with the text shown, so the test
  // passes at whatever letter the typing has reached. An empty line would pass as well, hence the
  // separate check for emptiness.
  EXPECT_EQ(std::string("Follow the tracks").rfind(w.text("Canvas/Instruction/Line"), 0), 0u)
      << "the line typed is the trigger's Message: " << w.text("Canvas/Instruction/Line");
  EXPECT_FALSE(w.text("Canvas/Instruction/Line").empty());
  EXPECT_FLOAT_EQ(w.local_y("Canvas/ShootingControls"), GameManager::CONTROLS_HIDDEN_Y);
  // Hand-over at 1 s, plus 2 s of waiting, plus 1 s of sliding makes 4 s; the extra 0.1 s lets the
  // slide finish.
  w.run_to(4.1);  // shown 2 s after the hand-over, over a 1 s slide
  EXPECT_FLOAT_EQ(w.local_y("Canvas/ShootingControls"), GameManager::CONTROLS_SHOWN_Y);
  EXPECT_TRUE(w.timer().startTimer) << "the hunt runs on the same countdown";
  EXPECT_FALSE(w.gm().isCompleted);
}

TEST(Level3Parking, CompletingOnParkingSkipsTheSceneAndStopsTheCountdown) {
  MissionWorld w(level3_parking(true));
  w.step();
  w.timer().StartTimer();
  w.push("Level/Car", CAR_SPEED);
  ASSERT_TRUE(w.until_taken("Level/Car"));
  EXPECT_FALSE(w.timer().startTimer);
  EXPECT_EQ(trigger_parts(w), DISARMED);
  w.run_to(0.95);
  EXPECT_FALSE(w.gm().isCompleted);
  w.run_to(1.05);
  EXPECT_TRUE(w.gm().isCompleted);
  EXPECT_TRUE(w.active("Canvas/pnLevelComplete"));
  // Twelve seconds lie beyond the eleven of the full scene, so a scene running on behind the
  // completion would have shown its vehicle, its camera and the moving rhino by now.
  w.run_to(12);
  EXPECT_FALSE(w.active("Level/AnimVehicle"));
  EXPECT_FALSE(w.active("Level/AnimCam"));
  EXPECT_FALSE(w.animator("Level/Villager").get_bool("hit"));
  EXPECT_FALSE(w.obj("Level/Rhino")->get_component<WaypointMover>()->enabled());
}

// Steps are checked shortly before and after they are due, at 1, 2, 5, 10 and 11 s after entry, so
// a step that comes early fails as well as one that comes late.
TEST(Level3Parking, SceneFollowsItsTimetableAndCompletesAtElevenSeconds) {
  MissionWorld w(level3_parking(false));
  w.step();
  w.timer().StartTimer();
  w.push("Level/Car", CAR_SPEED);
  ASSERT_TRUE(w.until_taken("Level/Car"));
  EXPECT_FALSE(w.timer().startTimer);
  Animator& villager = w.animator("Level/Villager");
  Animator& rhino = w.animator("Level/Rhino");
  auto* mover = w.obj("Level/Rhino")->get_component<WaypointMover>();

  w.run_to(0.95);
  EXPECT_FALSE(w.active("Level/AnimCam"));
  w.run_to(1.05);
  EXPECT_FALSE(w.active("Level/Car"));
  EXPECT_FALSE(w.active("Level/VehicleCam"));
  EXPECT_TRUE(w.active("Level/AnimVehicle"));
  EXPECT_TRUE(w.active("Level/AnimCam"));
  EXPECT_FALSE(villager.get_bool("hit"));
  w.run_to(2.05);
  EXPECT_TRUE(villager.get_bool("hit"));
  w.run_to(4.95);
  EXPECT_FALSE(rhino.get_bool("Run"));
  EXPECT_FALSE(mover->enabled());
  w.run_to(5.05);
  EXPECT_FALSE(villager.get_bool("hit"));
  EXPECT_TRUE(rhino.get_bool("Run"));
  EXPECT_TRUE(mover->enabled());
  w.run_to(6.1);
  Object* cam = w.obj("Level/AnimCam");
  EXPECT_LT(glm::distance(cam->node().local_position(), Vec3(4, 3, -2)), 1e-3f);
  // Compared by the angle between two rotations and not by Euler numbers, since 300 and -60
  // degrees about an axis are the same turn.
  EXPECT_LT(math::angle_between(cam->node().local_rotation(), math::euler_to_quat({20, 300, 0})),
            0.1f);
  EXPECT_GT(w.obj("Level/Rhino")->node().position().z, 23) << "the rhino runs along its path";
  w.run_to(10.05);
  EXPECT_TRUE(w.active("Canvas/Fader/Fade"));
  w.run_to(10.95);
  EXPECT_FALSE(w.gm().isCompleted);
  w.run_to(11.05);
  EXPECT_TRUE(w.gm().isCompleted);
}

// The countdown is checked twice: still running at entry, stopped after the completion. This
// trigger thus differs from the level 3 one, which stops it on entry.
TEST(Level7Parking, CompletesOneSecondAfterTheVehicleStops) {
  MissionWorld w(level7_parking());
  w.step();
  w.timer().StartTimer();
  w.push("Level/Car", CAR_SPEED);
  ASSERT_TRUE(w.until_taken("Level/Car"));
  EXPECT_EQ(w.body("Level/Car").constraints, RigidbodyConstraints::FreezeAll);
  EXPECT_TRUE(w.timer().startTimer) << "the trigger leaves the countdown running";
  w.run_to(0.95);
  EXPECT_FALSE(w.gm().isCompleted);
  w.run_to(1.05);
  EXPECT_TRUE(w.gm().isCompleted);
  EXPECT_TRUE(w.active("Canvas/pnLevelComplete"));
  EXPECT_FALSE(w.timer().startTimer) << "the completion stops it";
}

// The countdown fails a level 2 s after it ran out. When that failure lands
// in the second between entry and completion, the completion is ignored.
TEST(Level7Parking, FailureInItsSecondWinsOverTheLaterCompletion) {
  json level = level7_parking();
  // Index 0 must be the car. The limit of 0.05 s puts the failure at about 2.05 s, some 0.45 s
  // after the arrival at 1.6 s, and the completion at about 2.6 s, so the failure comes first.
  level[0]["position"] = {0, 0, CAR_START_Z - 14};  // arrives about 1.6 s after the start
  MissionWorld w(level, 0.05f);
  w.step();
  w.timer().StartTimer();
  w.push("Level/Car", CAR_SPEED);
  ASSERT_TRUE(w.until_taken("Level/Car"));
  EXPECT_TRUE(w.active("Canvas/Countdown/TimeOver")) << "the time ran out on the way";
  EXPECT_FALSE(w.gm().isOver);
  w.run_to(0.95);
  EXPECT_TRUE(w.gm().isOver);
  EXPECT_TRUE(w.active("Canvas/pnGameOver"));
  w.run_to(1.5);
  // isCompleted is set even by a call that is ignored, so the flag cannot tell which outcome won;
  // the panels do.
  EXPECT_TRUE(w.gm().isCompleted) << "the completion call came";
  EXPECT_FALSE(w.active("Canvas/pnLevelComplete")) << "and had no visible effect";
  EXPECT_TRUE(w.active("Canvas/pnGameOver"));
}

// Running out within the second itself leaves the countdown's 2 s grace
// still running when the completion comes: the completion wins.
TEST(Level7Parking, CountdownRunningOutWithinItsSecondIsOvertakenByTheCompletion) {
  MissionWorld w(level7_parking());
  w.step();
  w.timer().StartTimer();
  w.push("Level/Car", CAR_SPEED);
  ASSERT_TRUE(w.until_taken("Level/Car"));
  // Set after entry, so the time runs out at 0.5 s and the failure is due at 2.5 s, well after the
  // completion at 1 s.
  w.timer().totalTime = 0.5f;
  w.run_to(0.7);
  EXPECT_TRUE(w.active("Canvas/Countdown/TimeOver"));
  EXPECT_FALSE(w.timer().startTimer);
  w.run_to(1.05);
  EXPECT_TRUE(w.gm().isCompleted);
  EXPECT_TRUE(w.active("Canvas/pnLevelComplete"));
  w.run_to(3);
  EXPECT_TRUE(w.gm().isOver) << "the countdown's failure call came";
  EXPECT_FALSE(w.active("Canvas/pnGameOver")) << "and was ignored";
}

}  // namespace
}  // namespace wh::test
