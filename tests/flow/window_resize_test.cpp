// Resizing the window while the game runs: the UI is laid out for the new
// shape exactly as if the window had opened at it, the pointer finds the
// buttons where they now are, and the 3D view keeps the window's aspect.
// Offscreen the window is resized through SDL, which sends its size events
// to the renderer's pump as a window manager's resize would.
//
// With WH_RESIZE_SHOTS set to a folder, the frames before and after are
// saved there as PNGs to look at.
#include <SDL.h>
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>
#include <vector>

#include "flow/game_manager.hpp"
#include "flow/preferences.hpp"
#include "menu_fixture.hpp"
#include "platform/render/camera.hpp"
#include "platform/render/render_scene.hpp"
#include "platform/render/renderer.hpp"
#include "platform/ui/ui.hpp"

namespace wh::test {
namespace {

struct Placed {
  std::string path;
  Vec2 a, b;  // two corners on the screen
};

class WindowResizeTest : public ::testing::Test {
 protected:
  static void open(TestWorld& w, int width, int height) {
    start_fresh_run(w);
    DisplayOptions display;
    display.mode = DisplayMode::Offscreen;
    display.width = width;
    display.height = height;
    std::string error;
    ASSERT_TRUE(w->system<Renderer>().open(display, &error)) << error;
  }
  static void resize(TestWorld& w, int width, int height) {
    SDL_Window* window = SDL_GL_GetCurrentWindow();
    ASSERT_NE(window, nullptr);
    SDL_SetWindowSize(window, width, height);
    w.step(1);
  }
  static std::vector<Placed> placed(TestWorld& w) {
    Ui& ui = w->system<Ui>();
    std::vector<Placed> out;
    for (const UiNode& n : ui.layout())
      out.push_back(
          {n.object->path(), ui.to_screen(n.box, n.box.min), ui.to_screen(n.box, n.box.max)});
    return out;
  }
  static void shot(TestWorld& w, const std::string& name) {
    const char* dir = std::getenv("WH_RESIZE_SHOTS");
    if (!dir) return;
    std::string error;
    EXPECT_TRUE(
        w->system<Renderer>().save_screenshot(std::string(dir) + "/" + name + ".png", &error))
        << error;
  }
};

TEST_F(WindowResizeTest, TheMenuIsLaidOutForTheNewShapeAndThePointerFindsItsButtons) {
  constexpr int FRAMES = 40;
  std::vector<Placed> opened_tall;
  {
    TestWorld w;
    open(w, 800, 1000);
    enter(w, "MainMenu");
    w.step(FRAMES);
    opened_tall = placed(w);
  }
  TestWorld w;
  open(w, 1280, 720);
  enter(w, "MainMenu");
  w.step(FRAMES - 1);
  shot(w, "menu-1280x720");
  const std::vector<Placed> wide = placed(w);
  resize(w, 800, 1000);
  EXPECT_EQ(w->system<Renderer>().screen_size(), Vec2(800, 1000));
  const std::vector<Placed> resized = placed(w);
  ASSERT_EQ(resized.size(), opened_tall.size());
  bool moved = false;
  for (size_t i = 0; i < resized.size(); ++i) {
    SCOPED_TRACE(resized[i].path);
    ASSERT_EQ(resized[i].path, opened_tall[i].path);
    EXPECT_NEAR(resized[i].a.x, opened_tall[i].a.x, 0.5f);
    EXPECT_NEAR(resized[i].a.y, opened_tall[i].a.y, 0.5f);
    EXPECT_NEAR(resized[i].b.x, opened_tall[i].b.x, 0.5f);
    EXPECT_NEAR(resized[i].b.y, opened_tall[i].b.y, 0.5f);
    if (i < wide.size() && glm::length(wide[i].a - resized[i].a) > 1) moved = true;
  }
  EXPECT_TRUE(moved) << "the layout did change with the window";
  FrameImage frame;
  w.step(1);
  ASSERT_TRUE(w->system<Renderer>().read_frame(frame));
  EXPECT_EQ(frame.width, 800);
  EXPECT_EQ(frame.height, 1000);
  shot(w, "menu-800x1000");

  // A finger on Play where it is now.
  ASSERT_TRUE(tap(w, "Canvas/Play"));
  w.run_for(0.5f);
  EXPECT_EQ(w->scene_name(), "LevelSelection");
}

TEST_F(WindowResizeTest, TheLevelsViewKeepsTheWindowsAspect) {
  TestWorld w;
  open(w, 1280, 720);
  Preferences::Instance().set_Level(2);
  enter(w, "GamePlay");
  ASSERT_NE(GameManager::Instance, nullptr);
  GameManager::Instance->ShowCarControls();
  w.run_for(1.5f);
  Renderer& renderer = w->system<Renderer>();
  const Camera* cam = renderer.scene().main_camera();
  ASSERT_NE(cam, nullptr);
  EXPECT_NEAR(cam->actual_aspect(), 1280.0f / 720.0f, 1e-4f);
  shot(w, "level-1280x720");

  resize(w, 800, 1000);
  w.step(1);
  cam = renderer.scene().main_camera();
  EXPECT_NEAR(cam->actual_aspect(), 0.8f, 1e-4f);
  const Mat4 p = cam->projection_matrix();
  EXPECT_NEAR(p[1][1] / p[0][0], 0.8f, 1e-4f) << "the picture is not stretched";
  // The level draws at its quality's share of the new size.
  EXPECT_EQ(renderer.stats().scene_width, 480);
  EXPECT_EQ(renderer.stats().scene_height, 600);
  FrameImage frame;
  ASSERT_TRUE(renderer.read_frame(frame));
  EXPECT_EQ(frame.width, 800);
  EXPECT_EQ(frame.height, 1000);
  shot(w, "level-800x1000");

  // The top row does not crowd together in a tall window.
  const auto rect_of = [&](const char* path) {
    UiBox box;
    EXPECT_TRUE(w->system<Ui>().box_of(*find_path(w.world(), path), box)) << path;
    const Vec2 a = w->system<Ui>().to_screen(box, box.min),
               b = w->system<Ui>().to_screen(box, box.max);
    return std::pair<Vec2, Vec2>{glm::min(a, b), glm::max(a, b)};
  };
  const auto pause = rect_of("Canvas/pnGamePlay/btnPause");
  for (const char* other : {"Canvas/InstructionHolder/Instruction", "Canvas/Countdown"}) {
    const auto r = rect_of(other);
    const bool apart = r.second.x <= pause.first.x || pause.second.x <= r.first.x ||
                       r.second.y <= pause.first.y || pause.second.y <= r.first.y;
    EXPECT_TRUE(apart) << other << " under the pause button";
  }

  // The driving controls and the pause button are on the new screen, and answer a finger.
  for (const char* control : {"Canvas/pnGamePlay/CarControls/Accelerate",
                              "Canvas/pnGamePlay/CarControls/Left", "Canvas/pnGamePlay/btnPause"}) {
    SCOPED_TRACE(control);
    Vec2 at;
    ASSERT_TRUE(w->system<Ui>().screen_point_of(*find_path(w.world(), control), at));
    EXPECT_TRUE(at.x > 0 && at.x < 800 && at.y > 0 && at.y < 1000);
    EXPECT_EQ(w->system<Ui>().hit_test(at).object, find_path(w.world(), control));
  }
}

}  // namespace
}  // namespace wh::test
