// Water that fails the level and the zoo gate's barrier pole, with vehicles
// rolling through real trigger volumes.
#include <gtest/gtest.h>

#include <algorithm>

#include "flow/game_manager.hpp"
#include "mission_world.hpp"

namespace wh::test {
namespace {

constexpr float START_Z = -8;
constexpr float SPEED = 10;

json water() {
  return trigger("Water", {{"type", "WaterTrigger"}});
}

// Rolls the car from START_Z and returns the game seconds until its front
// reaches the water's edge (the trigger box is 2 m deep, centred on z = 0).
double roll_in(MissionWorld& w, std::string_view car) {
  w.push(car, SPEED);
  return (-1.0 - (START_Z + 2.0)) / SPEED;
}

TEST(WaterTrigger, APlayerDrivingInFailsTheLevelASecondAfterTheFadeBegins) {
  MissionWorld w(json{water(), vehicle("Car", "Player", {0, 0, START_Z})});
  w.step();
  w.gm().ShowCarControls();
  w.gm().ShowTeacherControls();
  w.gm().ShowShootingControls();
  w.step(70);
  w.mark();
  const double entry = roll_in(w, "Level/Car");
  w.run_to(entry + 0.1);
  EXPECT_TRUE(w.active("Canvas/Fader/Fade"));
  w.run_to(entry + 0.9);
  EXPECT_FALSE(w.gm().isOver);
  EXPECT_LT(w.local_y("Canvas/CarControls"), GameManager::CONTROLS_SHOWN_Y - 100) << "going";
  w.run_to(entry + 1.1);
  EXPECT_TRUE(w.gm().isOver);
  w.run_to(entry + 4);
  EXPECT_FLOAT_EQ(w.local_y("Canvas/CarControls"), GameManager::CONTROLS_HIDDEN_Y);
  EXPECT_FLOAT_EQ(w.local_y("Canvas/TeacherControls"), GameManager::CONTROLS_HIDDEN_Y);
  EXPECT_TRUE(w.active("Canvas/pnGameOver"));
  EXPECT_FALSE(w.gm().isCompleted);
  // The shooting controls are left where they are.
  EXPECT_FLOAT_EQ(w.local_y("Canvas/ShootingControls"), GameManager::CONTROLS_SHOWN_Y);
}

TEST(WaterTrigger, OnlyPlayerCollidersFailTheLevel) {
  for (const char* tag : {"PublicVehicle", "Pedestrian", "Untagged"}) {
    SCOPED_TRACE(tag);
    MissionWorld w(json{water(), vehicle("Car", tag, {0, 0, START_Z})});
    w.step();
    w.push("Level/Car", SPEED);
    w.run_to(3);
    EXPECT_GT(w.obj("Level/Car")->node().position().z, 10) << "it went through";
    EXPECT_FALSE(w.gm().isOver);
    EXPECT_FALSE(w.active("Canvas/Fader/Fade"));
  }
}

TEST(WaterTrigger, StaysArmedButTheLevelFailsOnceAndNotAfterACompletion) {
  // A second player vehicle follows the first into the water 3 s later.
  MissionWorld w(json{water(), vehicle("Car", "Player", {0, 0, START_Z}),
                      vehicle("Second", "Player", {3, 0, START_Z - 3 * SPEED})});
  w.step();
  w.push("Level/Second", SPEED);
  const double entry = roll_in(w, "Level/Car");
  w.run_to(entry + 2);
  ASSERT_TRUE(w.gm().isOver);
  ASSERT_FALSE(w.active("Canvas/Fader/Fade"));
  w.run_to(entry + 3.2);
  EXPECT_TRUE(w.active("Canvas/Fader/Fade")) << "the second entry fades again";
  w.run_to(entry + 6);
  EXPECT_TRUE(w.gm().isOver);
  EXPECT_FALSE(w.gm().isCompleted);

  MissionWorld done(json{water(), vehicle("Car", "Player", {0, 0, START_Z})});
  done.step();
  done.gm().LevelComplete();
  const double in = roll_in(done, "Level/Car");
  done.run_to(in + 0.2);
  EXPECT_TRUE(done.active("Canvas/Fader/Fade"));
  done.run_to(in + 4);
  EXPECT_TRUE(done.gm().isCompleted);
  EXPECT_FALSE(done.active("Canvas/pnGameOver"));
}

constexpr Vec3 DOWN{0, 0, 0};
constexpr Vec3 UP{0, 0, 80};

// The gate's volume reaches 10 m either side of z = 0; the pole stands beside it.
json gate() {
  json box = {{"type", "BoxCollider"}, {"isTrigger", true}, {"size", {10, 4, 20}}};
  json pole = {{"type", "PoleGate"},
               {"Pole", "Level/Pole"},
               {"UpPos", {UP.x, UP.y, UP.z}},
               {"DownPos", {DOWN.x, DOWN.y, DOWN.z}}};
  return object("Gate", {box, pole});
}

float off(MissionWorld& w, Vec3 euler) {
  return math::angle_between(w.obj("Level/Pole")->node().local_rotation(),
                             math::euler_to_quat(euler));
}

TEST(PoleGate, LiftsWhilePlayersAreInsideAndDropsWhenTheLastLeaves) {
  // A enters at 0.25 s and leaves at 3.25 s; B enters at 1 s and leaves at 7 s.
  MissionWorld w(json{gate(), object("Pole"), vehicle("A", "Player", {-2.5f, 0, -14}),
                      vehicle("B", "Player", {2.5f, 0, -16})});
  w.step();
  w.mark();
  w.push("Level/A", 8);
  w.push("Level/B", 4);
  w.run_to(0.5);
  EXPECT_GT(off(w, DOWN), 1) << "on its way up";
  w.run_to(2);
  EXPECT_LT(off(w, UP), 0.5f);
  // A leaves while B is still under the pole: it must not even dip.
  float worst = 0;
  while (w.since_mark() < 4.5) {
    w.step();
    worst = std::max(worst, off(w, UP));
  }
  EXPECT_LT(worst, 0.5f);
  w.run_to(8);
  EXPECT_LT(off(w, DOWN), 0.5f);
  // B backs in again: up once more.
  w.push("Level/B", -8);
  w.run_to(9.5);
  EXPECT_LT(off(w, UP), 0.5f);
}

TEST(PoleGate, OtherCollidersLeaveItDown) {
  MissionWorld w(json{gate(), object("Pole"), vehicle("Car", "PublicVehicle", {0, 0, -14})});
  w.step();
  w.mark();
  w.push("Level/Car", 8);
  for (double t : {1.0, 2.0, 3.0}) {
    w.run_to(t);
    EXPECT_LT(off(w, DOWN), 0.01f) << t;
  }
}

}  // namespace
}  // namespace wh::test
