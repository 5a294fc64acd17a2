// The crane that loads the cage: its two chains of moves and their times,
// the cage carried without a jump, and the hand-over to the drivable truck.
#include <gtest/gtest.h>

#include "flow/game_manager.hpp"
#include "flow/timer.hpp"
#include "mission_world.hpp"
#include "missions/crane_animation.hpp"
#include "platform/core/log.hpp"
#include "platform/paths/minimap_follow.hpp"

namespace wh::test {
namespace {

// The paths match the tree that crane_level builds under Level. Both durations are totals in
// seconds, shared out among the moves: picking 5 gives five moves of one second, droping 6 gives
// stages of 6 / 6 = 1 second.
json crane_component(float picking, float droping, bool trailer = false) {
  const std::string c = "Level/Crane/BaseRotor/";
  json j = {{"type", "CraneAnimation"},
            {"BaseRotor", "Level/Crane/BaseRotor"},
            {"LowHand", c + "LowHand"},
            {"UperRotor", c + "LowHand/UperRotor"},
            {"UperHand", c + "LowHand/UperRotor/UperHand"},
            {"MagnetPully", c + "LowHand/UperRotor/UperHand/MagnetPully"},
            {"Magnet", c + "LowHand/UperRotor/UperHand/MagnetPully/Magnet"},
            {"PickingDuration", picking},
            {"DropingDuration", droping},
            {"Cage", "Level/Cage"},
            {"AnimTruck", "Level/AnimTruck"},
            {"TransportTruck", "Level/TransportTruck"},
            {"AnimCam", "Level/AnimCam"},
            {"TruckCam", "Level/TruckCam"},
            {"isTrailer", trailer}};
  // Left out otherwise, so the tests without a trailer also show that the field is optional for
  // them.
  if (trailer) j["TrailerTruck"] = "Level/TransportTruck/Trailer";
  return j;
}

// Built from the innermost part outwards, as each object takes its children when it is made. Every
// part from BaseRotor to MagnetPully has exactly one child, which Yard::part relies on. Before any
// move the magnet is at (0, 2, 3) from the crane and the cage at (1, 0.5, 4), so a cage that
// snapped to the magnet on pick-up would visibly jump.
json crane_level(json crane) {
  json magnet = placed(object("Magnet"), {0, -1, 0});
  json pully = placed(object("MagnetPully", json::array(), {magnet}), {0, 0, 2});
  json uper_hand = placed(object("UperHand", json::array(), {pully}), {0, 0, 1});
  json uper_rotor = placed(object("UperRotor", json::array(), {uper_hand}), {0, 1, 0});
  json low_hand = object("LowHand", json::array(), {uper_rotor});
  json base = placed(object("BaseRotor", json::array(), {low_hand}), {0, 2, 0});
  // The crane starts inactive so that its timetable begins only when Yard activates it. The truck
  // to drive and its camera start inactive too, so their activation marks the hand-over.
  return {
      inactive(object("Crane", {std::move(crane)}, {base})),
      placed(object("Cage"), {1, 0.5f, 4}),
      placed(object("AnimTruck"), {-4, 0, 2}),
      inactive(placed(object("TransportTruck", json::array(), {object("Trailer")}), {-4, 0, 2})),
      object("AnimCam"),
      inactive(object("TruckCam"))};
}

// Brings a level to the moment the crane starts: the timer has run and been stopped, then the
// crane is activated and the clock marked, so the times given to run_to count from the activation.
struct Yard {
  explicit Yard(json crane) : w(crane_level(std::move(crane))) {
    w.step();
    w.timer().StartTimer();
    w.step();
    w.timer().StopTime();  // as the capture left it
    w.step();
    // Taken while the cage still hangs under Level. The crane gives it new parents, after which
    // this path no longer leads to it, so the tests go through the reference.
    cage_ = w.obj("Level/Cage");
    w.obj("Level/Crane")->set_active(true);
    w.mark();
  }
  Object* cage() { return cage_.get(); }
  std::string cage_parent() { return cage()->parent() ? cage()->parent()->name() : ""; }
  // Follows the first child of each part down from BaseRotor and returns null when the chain ends
  // without the name. The callers use the result unchecked, so a name must be one of the chain's.
  Object* part(const char* name) {
    for (Object* o = w.obj("Level/Crane/BaseRotor"); o;
         o = o->children().empty() ? nullptr : o->children().front())
      if (o->name() == name) return o;
    return nullptr;
  }
  MinimapFollow& map() { return *w.obj("Canvas/MapHolder/Map")->get_component<MinimapFollow>(); }
  MissionWorld w;
  ObjRef cage_;
};

void expect_near(Vec3 a, Vec3 b, const char* what) {
  EXPECT_NEAR(glm::length(a - b), 0, 1e-3f) << what;
}

// Compares by the difference around the circle, since -13.3 and 346.7 degrees are the same turn.
void expect_angle(float degrees, float want, const char* what) {
  EXPECT_NEAR(math::delta_angle(degrees, want), 0, 1e-2f) << what;
}

TEST(CraneAnimation, PicksUpDropsAndHandsOverOnItsTimetable) {
  Yard y(crane_component(5, 6));
  // Pick-up: five moves of one second each.
  y.w.run_to(0.98);
  // The wide margin only shows that the base has swung towards 153 degrees within the first
  // second; the low hand, still at its starting height, shows that the second move has not begun.
  EXPECT_LT(std::abs(y.part("BaseRotor")->node().local_euler().y - 153), 30);
  EXPECT_NEAR(y.part("LowHand")->node().local_position().y, 0, 1e-4f) << "still the first move";
  y.w.run_to(4.95);
  EXPECT_EQ(y.cage_parent(), "Level");
  // Taken just before the pick-up ends. The cage has not been attached yet, and the magnet pauses
  // right after, so both positions can be compared across the change of parent.
  const Vec3 cage_world = y.cage()->node().position();
  y.w.run_to(5.05);
  EXPECT_EQ(y.cage_parent(), "Magnet");
  expect_near(y.cage()->node().position(), cage_world, "the cage keeps its place on the magnet");
  // The cage's offset in the magnet's own frame, kept to work out below where the magnet carried
  // it.
  const Vec3 on_magnet = y.cage()->node().local_position();
  expect_near(y.part("LowHand")->node().local_position(), {0.026f, 0.364f, 0.163f}, "low hand");
  expect_near(y.part("UperHand")->node().local_position(), {0, -0.163f, 0.814f}, "upper hand");
  expect_angle(y.part("MagnetPully")->node().local_euler().x, 14.5f, "MagnetPully");
  expect_angle(y.part("UperRotor")->node().local_euler().x, -13.3f, "UperRotor");
  // One second's pause, then the drop: four stages of one second (6 / 6).
  y.w.run_to(5.95);
  expect_angle(y.part("UperRotor")->node().local_euler().x, -13.3f, "UperRotor");
  // The drop ends at 5 + 1 + 4 = 10 seconds: pick-up, pause and four stages. The checks sit 0.05
  // seconds either side of it.
  y.w.run_to(9.95);
  EXPECT_EQ(y.cage_parent(), "Magnet");
  EXPECT_FALSE(y.w.active("Canvas/Fader/Fade"));
  y.w.run_to(10.05);
  EXPECT_EQ(y.cage_parent(), "AnimTruck");
  // Where the magnet held it when the drop ended: no snap onto the truck.
  const Node& magnet = y.part("Magnet")->node();
  // The cage is no longer the magnet's child here, so its expected place is rebuilt from the
  // magnet's position and its offset turned by the magnet's rotation. This leaves out scale, which
  // no part of the crane sets.
  const Vec3 carried = magnet.position() + magnet.rotation() * on_magnet;
  expect_near(y.cage()->node().position(), carried, "the cage keeps its place on the truck");
  // Without this, a crane that never moved the cage would pass the check above.
  EXPECT_GT(glm::length(carried - cage_world), 0.5f) << "the crane swung the cage over";
  expect_near(y.part("UperHand")->node().local_position(), {-0.01f, -0.24f, 0.97f}, "upper hand");
  expect_angle(y.part("MagnetPully")->node().local_euler().x, 24.1f, "MagnetPully");
  expect_angle(y.part("UperRotor")->node().local_euler().x, -26.19f, "UperRotor");
  EXPECT_TRUE(y.w.active("Canvas/Fader/Fade"));
  // The hand-over, a second later under the dark screen.
  y.w.run_to(10.95);
  EXPECT_TRUE(y.w.active("Level/AnimTruck"));
  // Still stopped, as Yard left it; the hand-over is what starts it again.
  EXPECT_FALSE(y.w.timer().startTimer);
  y.w.run_to(11.05);
  EXPECT_FALSE(y.w.active("Level/AnimTruck"));
  EXPECT_FALSE(y.w.active("Level/AnimCam"));
  EXPECT_TRUE(y.w.active("Level/TransportTruck"));
  EXPECT_TRUE(y.w.active("Level/TruckCam"));
  EXPECT_EQ(y.map().get_target(), y.w.obj("Level/TransportTruck"));
  EXPECT_TRUE(y.w.timer().startTimer);
  y.w.run_to(14);
  EXPECT_FLOAT_EQ(y.w.local_y("Canvas/CarControls"), GameManager::CONTROLS_SHOWN_Y);
  // A search limited to position 0 matches only at the start, so the shown text must be a
  // beginning of the sentence. A line still being written out passes.
  EXPECT_EQ(std::string("Drive the truck towards city zoo.")
                .rfind(y.w.text("Canvas/Instruction/Line"), 0),
            0u);
}

// With no time for the moves only the two pauses remain: the pick-up ends in the first step, the
// drop after 1 second and the hand-over after 2.
TEST(CraneAnimation, DurationsOfZeroMoveAtOnceAndKeepThePauses) {
  Yard y(crane_component(0, 0));
  y.w.step();
  EXPECT_EQ(y.cage_parent(), "Magnet");
  expect_angle(y.part("UperRotor")->node().local_euler().x, -13.3f, "UperRotor");
  y.w.run_to(0.95);
  EXPECT_EQ(y.cage_parent(), "Magnet");
  y.w.run_to(1.1);
  EXPECT_EQ(y.cage_parent(), "AnimTruck");
  expect_angle(y.part("UperRotor")->node().local_euler().x, -26.19f, "UperRotor");
  EXPECT_FALSE(y.w.active("Level/TransportTruck"));
  y.w.run_to(2.1);
  EXPECT_TRUE(y.w.active("Level/TransportTruck"));
  // And it never runs again.
  y.w.obj("Level/Crane")->set_active(false);
  y.w.obj("Level/Crane")->set_active(true);
  y.w.run_to(5);
  EXPECT_EQ(y.cage_parent(), "AnimTruck");
}

TEST(CraneAnimation, WithATrailerTheMinimapFollowsTheTrailerAndTheTruckIsDriven) {
  Yard y(crane_component(0, 0, true));
  y.w.run_to(2.1);
  EXPECT_TRUE(y.w.active("Level/TransportTruck"));
  // The truck itself is activated as usual; only the map's target differs from the run without a
  // trailer.
  EXPECT_EQ(y.map().get_target(), y.w.obj("Level/TransportTruck/Trailer"));
}

// Takes one required field away at a time and expects loading to fail with an error that names it.
// Each try has its own world.
TEST(CraneAnimation, IsRefusedWithoutItsParts) {
  for (const char* field : {"Magnet", "Cage", "TruckCam"}) {
    SCOPED_TRACE(field);
    json crane = crane_component(1, 1);
    crane.erase(field);
    TestWorld tw;
    const std::string error = tw.load_error(
        json{{"objects", {object("Level", json::array(), crane_level(crane))}}}.dump());
    EXPECT_NE(error.find(field), std::string::npos) << error;
  }
  // TrailerTruck is required only when isTrailer is set. Here the error must name the crane's path
  // as well as the field.
  json trailer = crane_component(1, 1, true);
  trailer.erase("TrailerTruck");
  TestWorld tw;
  const std::string error = tw.load_error(
      json{{"objects", {object("Level", json::array(), crane_level(trailer))}}}.dump());
  EXPECT_NE(error.find("Level/Crane"), std::string::npos) << error;
  EXPECT_NE(error.find("TrailerTruck"), std::string::npos) << error;
}

}  // namespace
}  // namespace wh::test
