// Story level 7 in the game's own gameplay scene: what a player gets when it
// starts (the truck, the instruction, the countdown, the minimap on the
// truck, the briefing) and the city's traffic switched on around the depot.
#include <gtest/gtest.h>

#include "flow/dont_destroy_on_load.hpp"
#include "flow/game_manager.hpp"
#include "flow/preferences.hpp"
#include "flow/timer.hpp"
#include "platform/paths/minimap_follow.hpp"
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
  EXPECT_EQ(std::string(w.get("/Canvas/InstructionHolder/Instruction/Line")->get_component<Text>()->text)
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

}  // namespace
}  // namespace wh::test
