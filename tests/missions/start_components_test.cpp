// The components that act when their object becomes active: the start of
// level 2 and the task switch.
#include <gtest/gtest.h>

#include "flow/game_manager.hpp"
#include "flow/timer.hpp"
#include "mission_levels.hpp"
#include "platform/paths/minimap_follow.hpp"
#include "platform/ui/canvas_group.hpp"

namespace wh::test {
namespace {

// Follows two chains from one start: the controls and the minimap's target in the first second,
// then the overlay that waits for the retarget. Each delay is checked just before and just after
// it is due.
TEST(Level2StartMechanism, StartsTheDriveAndPointsTheMinimapAtTheJeepASecondLater) {
  json jeep = placed(object("Jeep"), {50, 0, 30});
  MissionWorld w(json::array(
      {jeep, object("Start", {{{"type", "Level2StartMechanism"}, {"Jeep", "Level/Jeep"}}})}));
  w.step();
  // Marked after the first step, in which the component starts, so the times below count from its
  // start.
  w.mark();
  EXPECT_TRUE(w.timer().startTimer);
  auto* map = w.obj("Canvas/MapHolder/Map")->get_component<MinimapFollow>();
  auto* overlay = w.obj("Canvas/MapHolder/Frame/Overlay")->get_component<CanvasGroup>();
  w.run_to(0.95);
  EXPECT_EQ(map->get_target(), nullptr);
  // Only above the hidden height, since the controls are still sliding in at this moment.
  EXPECT_GT(w.local_y("Canvas/CarControls"), GameManager::CONTROLS_HIDDEN_Y);
  w.run_to(1.05);
  EXPECT_EQ(map->get_target(), w.obj("Level/Jeep"));
  // The map's x and z jump to the jeep's 50 and 30, while y stays its own and not the jeep's 0.
  const Vec3 cam = w.obj("Canvas/MapHolder/Map")->node().position();
  EXPECT_FLOAT_EQ(cam.x, 50);
  EXPECT_FLOAT_EQ(cam.y, 120) << "the minimap keeps its height";
  EXPECT_FLOAT_EQ(cam.z, 30);
  EXPECT_FLOAT_EQ(overlay->alpha, 0) << "the overlay comes in 2 s after the retarget";
  w.run_to(2.95);
  EXPECT_FLOAT_EQ(overlay->alpha, 0);
  // The retarget at 1 s and the wait of 2 s put the overlay's fade at 3 s; by 4.2 s it must have
  // ended.
  w.run_to(4.2);
  EXPECT_FLOAT_EQ(overlay->alpha, 1);
  EXPECT_FLOAT_EQ(w.local_y("Canvas/CarControls"), GameManager::CONTROLS_SHOWN_Y);
}

TEST(Level2StartMechanism, TypesTheFirstInstruction) {
  // The jungle by default; a level driving elsewhere names its own goal.
  const std::pair<json, std::string> cases[] = {
      {json::object(), "Drive the Jeep to the jungle"},
      {json{{"Instruction", "Drive to the village"}}, "Drive to the village"}};
  for (const auto& [extra, want] : cases) {
    SCOPED_TRACE(want);
    json start = {{"type", "Level2StartMechanism"}, {"Jeep", "Level/Jeep"}};
    // Merges the extra keys into the component. The empty object adds none and so tests the
    // default line.
    start.update(extra);
    MissionWorld w(json::array({object("Jeep"), object("Start", {start})}));
    w.step();
    w.mark();
    // The panel slides in (1 s) and the line is typed; note the longest it gets.
    std::string shown;
    for (double t = 0.5; t < 4.9; t += 0.1) {
      w.run_to(t);
      const std::string now = w.text("Canvas/Instruction/Line");
      if (now.size() > shown.size()) shown = now;
    }
    // An empty text would also count as a beginning of the wanted line, so the length check below
    // is needed with it.
    EXPECT_EQ(want.rfind(shown, 0), 0u) << shown;
    // Both lines begin with the 7 letters of "Drive t" and part at the eighth, "h" against "o", so
    // more than 7 letters settle which one was typed.
    EXPECT_GT(shown.size(), std::string("Drive t").size())
        << "typed far enough to tell the two apart: " << shown;
  }
}

TEST(Level6NextTask, SwapsTheTaskGroupsWhenItsObjectBecomesActive) {
  MissionWorld w(json::array({object("Task1"), inactive(object("Task2")),
                              inactive(object("Switch", {{{"type", "Level6NextTask"},
                                                          {"Task1", "Level/Task1"},
                                                          {"Task2", "Level/Task2"}}}))}));
  // Five frames with the switch inactive show that it does nothing by merely being in the level.
  w.step(5);
  EXPECT_TRUE(w.active("Level/Task1"));
  EXPECT_FALSE(w.active("Level/Task2"));
  // Activation alone may not swap the groups yet; the step after it gives the component its turn.
  w.obj("Level/Switch")->set_active(true);
  w.step();
  EXPECT_FALSE(w.active("Level/Task1"));
  EXPECT_TRUE(w.active("Level/Task2"));
}

}  // namespace
}  // namespace wh::test
