// The game's own gameplay scene: what the level flow needs of it is there,
// and its buttons work when pressed on the screen.
#include <gtest/gtest.h>

#include <set>

#include "flow/dont_destroy_on_load.hpp"
#include "flow/game_manager.hpp"
#include "flow/level_manager.hpp"
#include "flow/preferences.hpp"
#include "flow/timer.hpp"
#include "platform/core/log.hpp"
#include "platform/ui/button.hpp"
#include "platform/ui/canvas_group.hpp"
#include "platform/ui/ui.hpp"
#include "support/test_world.hpp"

namespace wh::test {
namespace {

class GamePlayScene : public ::testing::Test {
 protected:
  void SetUp() override {
    DontDestroyOnLoad::created = false;
    std::string error;
    ASSERT_TRUE(w->load_scene_now("GamePlay", &error)) << error;
    w.step(1);
  }

  Object* at(std::string_view path) {
    Object* o = w->find("/" + std::string(path));
    if (!o) o = find_any(path);
    EXPECT_NE(o, nullptr) << path;
    return o;
  }
  // Also inactive objects.
  Object* find_any(std::string_view path) {
    const size_t slash = path.find('/');
    for (Object* r : w->roots())
      if (r->name() == path.substr(0, slash))
        return slash == std::string_view::npos ? r : r->find_child(path.substr(slash + 1));
    return nullptr;
  }
  // Presses and releases the pointer over the object, as a player would.
  bool press(std::string_view path) {
    Vec2 p;
    Ui& ui = w->system<Ui>();
    if (!ui.screen_point_of(*at(path), p)) return false;
    return ui.click(p);
  }
  bool on_screen(std::string_view path) {
    UiBox box;
    if (!w->system<Ui>().box_of(*at(path), box)) return false;
    const Vec2 a = box.to_screen.apply(box.min), b = box.to_screen.apply(box.max);
    return std::max(a.y, b.y) > 0 && std::min(a.y, b.y) < 720 && std::max(a.x, b.x) > 0 &&
           std::min(a.x, b.x) < 1280;
  }

  TestWorld w;
};

TEST_F(GamePlayScene, HoldsTenStoryLevelsAndFiveToursWithTheirLimits) {
  LevelManager& lm = *at("GameManager")->get_component<LevelManager>();
  ASSERT_EQ(lm.Levels.size(), 10u);
  ASSERT_EQ(lm.TourLevels.size(), 5u);
  EXPECT_EQ(lm.levelTime, (std::vector<float>{180, 420, 240, 480, 360, 480, 240, 540, 540, 600}));
  EXPECT_EQ(lm.TourlevelTime, (std::vector<float>{150, 150, 150, 150, 150}));
  EXPECT_TRUE(lm.respawnPlayer);
  for (size_t i = 0; i < 10; ++i) {
    EXPECT_EQ(lm.Levels[i]->active_self(), i == 0) << "level 1 is the stored default";
    // Levels 1 and 7 have their content; the others stay empty until their missions come.
    EXPECT_EQ(lm.Levels[i]->children().empty(), i != 0 && i != 6) << "story level " << i + 1;
    EXPECT_NE(lm.playerSpawns[i].get(), nullptr);
  }
  for (const ObjRef& t : lm.TourLevels) EXPECT_FALSE(t->active_self());
  EXPECT_EQ(Timer::Instance->totalTime, 180.0f);
  EXPECT_EQ(lm.Player->node().position(), lm.playerSpawns[0]->node().position());
  EXPECT_FALSE(lm.ZooLive->active_self());
  EXPECT_NE(GameManager::Instance->RootAlpha.get(), nullptr);
  EXPECT_FALSE(Log::contains(LogLevel::Error, "GameManager"));
  EXPECT_FALSE(Log::contains(LogLevel::Error, "LevelManager"));
}

TEST_F(GamePlayScene, EveryResultAndPauseOperationHasAButton) {
  std::set<std::string> bound;
  std::vector<Button*> buttons;
  for (Object* r : w->roots()) r->get_components_in_children(buttons, true);
  for (Button* b : buttons)
    for (const UiCall& c : b->onClick)
      if (c.component == "GameManager") bound.insert(c.operation);
  for (const char* op : {"btn_Next", "btn_Replay", "btn_MainMenu", "btn_pause", "btn_resume"})
    EXPECT_TRUE(bound.count(op)) << op;
}

TEST_F(GamePlayScene, PauseAndResumeByPressingTheButtons) {
  ASSERT_TRUE(press("Canvas/pnGamePlay/btnPause"));
  EXPECT_EQ(w->clock().time_scale(), 0.0f);
  EXPECT_TRUE(at("Canvas/pnPause")->active_in_hierarchy());
  EXPECT_FALSE(at("Canvas/pnGamePlay")->active_in_hierarchy());
  w.step(1);
  ASSERT_TRUE(press("Canvas/pnPause/btnResume"));
  EXPECT_EQ(w->clock().time_scale(), 1.0f);
  EXPECT_FALSE(at("Canvas/pnPause")->active_in_hierarchy());
}

TEST_F(GamePlayScene, NextOnTheResultPanelRaisesTheLevel) {
  GameManager::Instance->LevelComplete();
  w.step(1);
  EXPECT_TRUE(at("Canvas/pnLevelComplete/nextButton")->active_in_hierarchy());
  ASSERT_TRUE(press("Canvas/pnLevelComplete/nextButton"));
  EXPECT_EQ(Preferences::Instance().Level(), 2);
  EXPECT_EQ(Preferences::Instance().LevelUnlock(), 2);
  EXPECT_TRUE(at("Canvas/pnPleaseWait")->active_in_hierarchy());
}

TEST_F(GamePlayScene, ControlsAndCountdownSlideIntoAndOutOfView) {
  EXPECT_FALSE(on_screen("Canvas/pnGamePlay/CarControls"));
  EXPECT_FALSE(on_screen("Canvas/Countdown"));
  GameManager::Instance->ShowCarControls();
  Timer::Instance->StartTimer();
  w.run_for(1.1f);
  EXPECT_TRUE(on_screen("Canvas/pnGamePlay/CarControls"));
  EXPECT_TRUE(on_screen("Canvas/Countdown"));
  EXPECT_FALSE(on_screen("Canvas/pnGamePlay/ShootingControls"));
  GameManager::Instance->HideCarControls();
  Timer::Instance->StopTime();
  w.run_for(1.1f);
  EXPECT_FALSE(on_screen("Canvas/pnGamePlay/CarControls"));
  EXPECT_FALSE(on_screen("Canvas/Countdown"));
}

}  // namespace
}  // namespace wh::test
