// Story level 7 in the game's own gameplay scene: what a player gets when it
// starts (the truck, the instruction, the countdown, the minimap on the
// truck, the briefing), the city's traffic switched on around the depot, and
// a chase camera that looks over the tall trailer at the road ahead.
#include <gtest/gtest.h>

#include "flow/dont_destroy_on_load.hpp"
#include "flow/game_manager.hpp"
#include "flow/preferences.hpp"
#include "flow/timer.hpp"
#include "platform/paths/minimap_follow.hpp"
#include "platform/physics/collider.hpp"
#include "platform/physics/physics.hpp"
#include "platform/ui/text.hpp"
#include "platform/ui/ui.hpp"
#include "support/test_world.hpp"

namespace wh::test {
namespace {

TEST(Level7Content, StartsTheDriveWithItsBriefingInTheTrafficOfTheCity) {
  TestWorld w;
  Preferences::Instance().set_Level(7);
  DontDestroyOnLoad::created = false;
  std::string error;
  ASSERT_TRUE(w->load_scene_now("GamePlay", &error)) << error;
  w.run_for(6);  // the instruction has come in and its first words are typed

  Object* level = w.get("/Levels/Level7");
  ASSERT_TRUE(level);
  Object* truck = w.get("/Levels/Level7/Truck/Truck");
  ASSERT_TRUE(truck);
  EXPECT_GT(Timer::Instance->totalTime, 225);
  EXPECT_LT(Timer::Instance->totalTime, 240);
  EXPECT_TRUE(Timer::Instance->startTimer);
  EXPECT_EQ(
      std::string(w.get("/Canvas/InstructionHolder/Instruction/Line")->get_component<Text>()->text)
          .rfind("Drive the truck", 0),
      0u);
  EXPECT_FLOAT_EQ(w.get("/Canvas/pnGamePlay/CarControls")->node().local_position().y,
                  GameManager::CONTROLS_SHOWN_Y);
  EXPECT_EQ(w.get("/Minimap/Map")->get_component<MinimapFollow>()->get_target(), truck);

  // The briefing tells the task and goes with its button.
  const Text* brief = w.get("/Levels/Level7/Briefing/Panel/Text")->get_component<Text>();
  EXPECT_NE(std::string(brief->text).find("loading bay"), std::string::npos) << brief->text;
  Vec2 p;
  Ui& ui = w->system<Ui>();
  ASSERT_TRUE(ui.screen_point_of(*w.get("/Levels/Level7/Briefing/Panel/btnCloseBriefing"), p));
  ui.click(p);
  w.step();
  EXPECT_FALSE(w->find("/Levels/Level7/Briefing/Panel"));

  // The depot's district drives around the truck; the far one waits for the player.
  EXPECT_TRUE(w->find("/CityLife/Traffic/SouthEast"));
  EXPECT_TRUE(w->find("/CityLife/Traffic/Ring"));
  EXPECT_FALSE(w->find("/CityLife/Traffic/NorthWest"));
}

TEST(Level7Content, TheChaseCameraSeesTheRoadAheadOverTheTrailer) {
  TestWorld w;
  Preferences::Instance().set_Level(7);
  DontDestroyOnLoad::created = false;
  std::string error;
  ASSERT_TRUE(w->load_scene_now("GamePlay", &error)) << error;
  w.run_for(2);  // the camera has settled behind the standing truck

  Object* rig = w.get("/Levels/Level7/Truck");
  const Node& truck = w.get("/Levels/Level7/Truck/Truck")->node();
  const Vec3 eye = w.get("/Levels/Level7/TruckCam")->node().position();
  const Vec3 ahead = glm::normalize(Vec3(truck.forward().x, 0, truck.forward().z));
  // From a few metres in front of the bumper to the distance.
  for (float metres : {8.0f, 12.0f, 20.0f, 40.0f}) {
    const Vec3 road = truck.position() + ahead * metres;
    const Vec3 to = road - eye;
    const auto hit = w->system<Physics>().raycast(eye, glm::normalize(to), glm::length(to));
    const Object* seen = hit ? &hit->collider->object() : nullptr;
    EXPECT_FALSE(seen && seen->is_child_of(rig))
        << metres << " m ahead is hidden behind " << seen->path();
  }
}

}  // namespace
}  // namespace wh::test
