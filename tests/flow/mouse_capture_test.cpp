// The mouse is captured while the hunter looks around on foot in a running
// level, and released while paused, under a conversation, after the level and
// in menus.
#include <gtest/gtest.h>

#include "flow/dont_destroy_on_load.hpp"
#include "flow/game_manager.hpp"
#include "flow/preferences.hpp"
#include "missions/mouse_capture.hpp"
#include "platform/core/object.hpp"
#include "support/test_world.hpp"

namespace wh::test {
namespace {

class MouseCaptureTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // This flag is static and outlives the world of the test before, so it is cleared ahead of the
    // first load.
    DontDestroyOnLoad::created = false;
    Preferences::Instance().set_Level(2);
    load("GamePlay");
  }
  void load(const char* scene) {
    std::string error;
    ASSERT_TRUE(w->load_scene_now(scene, &error)) << error;
    w.step(1);
  }
  // The path is relative to the root named "Levels"; the result is null when the scene has no such
  // root.
  Object* level_part(std::string_view path) {
    for (Object* r : w->roots())
      if (r->name() == "Levels") return r->find_child(path);
    return nullptr;
  }
  bool captured() { return w->system<MouseCapture>().captured(); }

  TestWorld w;
};

TEST_F(MouseCaptureTest, CapturedOnFootOnlyWhileTheLevelRuns) {
  GameManager& gm = *GameManager::Instance;
  // A conversation releases the mouse too, so it is emptied first and the check below depends on
  // the jeep alone.
  gm.conversation = {};
  w.step(1);
  EXPECT_FALSE(captured()) << "driving the jeep is no mouse look";

  Object* shooter = level_part("Level2/Shooter");
  ASSERT_NE(shooter, nullptr);
  shooter->set_active(true);
  w.step(1);
  EXPECT_TRUE(captured()) << "the hunter on foot looks with the mouse";

  gm.btn_pause();
  w.step(1);
  EXPECT_FALSE(captured()) << "paused";
  gm.btn_resume();
  w.step(1);
  EXPECT_TRUE(captured());

  // The mouse was captured again just above, so the release that follows can only come from the
  // failed level.
  gm.GameOver("test");
  w.step(1);
  EXPECT_FALSE(captured()) << "the level-failed panel takes the mouse";

  load("MainMenu");
  EXPECT_FALSE(captured()) << "menus";
}

}  // namespace
}  // namespace wh::test
