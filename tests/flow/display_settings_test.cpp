// The settings of the window and of the drawing, on an offscreen display:
// the window's fullscreen keys are kept like the settings' switch, and the
// render quality the player picks is what is drawn, whatever a level asks for.
#include <SDL.h>
#include <gtest/gtest.h>

#include <set>

#include "flow/dont_destroy_on_load.hpp"
#include "flow/game_manager.hpp"
#include "flow/settings.hpp"
#include "platform/render/renderer.hpp"
#include "platform/store/store.hpp"
#include "platform/store/store_system.hpp"
#include "support/test_world.hpp"

namespace wh::test {
namespace {

using K = Settings::Key;

class DisplaySettingsTest : public ::testing::Test {
 protected:
  static constexpr int WIDTH = 320, HEIGHT = 180;
  void SetUp() override {
    DontDestroyOnLoad::created = false;
    DisplayOptions display;
    display.mode = DisplayMode::Offscreen;
    display.width = WIDTH;
    display.height = HEIGHT;
    std::string error;
    ASSERT_TRUE(renderer().open(display, &error)) << error;
    Settings::apply(w.world());
  }
  Renderer& renderer() { return w->system<Renderer>(); }
  int stored(K k) { return w->system<StoreSystem>().store().get(Settings::range(k).store_key); }
  // The key goes through SDL's queue and the renderer's pump, as a window's would.
  void press_f11() {
    SDL_Event e{};
    e.type = SDL_KEYDOWN;
    e.key.state = SDL_PRESSED;
    e.key.keysym.sym = SDLK_F11;
    e.key.keysym.scancode = SDL_SCANCODE_F11;
    ASSERT_EQ(SDL_PushEvent(&e), 1) << SDL_GetError();
    w.step(1);
  }

  TestWorld w;
};

TEST_F(DisplaySettingsTest, TheFullscreenKeyIsKeptLikeTheSwitch) {
  ASSERT_EQ(stored(K::Fullscreen), 0);
  press_f11();
  EXPECT_EQ(stored(K::Fullscreen), 1) << "stored as the switch would";
  EXPECT_FALSE(w->system<StoreSystem>().store().has_pending());
  // Changing another setting keeps the window as the key left it.
  Settings::set(w.world(), K::MusicVolume, 40);
  EXPECT_EQ(stored(K::Fullscreen), 1);
  press_f11();
  EXPECT_EQ(stored(K::Fullscreen), 0);
}

TEST_F(DisplaySettingsTest, ThePlayersQualityIsDrawnInALevelThatAsksForTheLowest) {
  Settings::set(w.world(), K::RenderQuality, 3);
  std::string error;
  ASSERT_TRUE(w->load_scene_now("GamePlay", &error)) << error;
  w.step(2);
  ASSERT_NE(GameManager::Instance, nullptr);
  EXPECT_EQ(w->app().quality_level, 0) << "the level still asks for the lowest";
  EXPECT_EQ(renderer().stats().scene_width, WIDTH) << "full resolution at 3";
  EXPECT_EQ(renderer().stats().shadow_map_size, 1024);

  // AUTO gives the level its way, at once.
  Settings::set(w.world(), K::RenderQuality, Settings::QUALITY_AUTO);
  w.step(1);
  EXPECT_EQ(renderer().stats().scene_width, 192) << "0.6 of the width at level 0";
  EXPECT_EQ(renderer().stats().shadow_map_size, 0);

  // The highest, switched to mid-level: smoothed edges (multisampling where
  // the GPU is a real one) and a whole picture, not a blank one.
  Settings::set(w.world(), K::RenderQuality, 5);
  FrameImage frame;
  w.step(2);
  ASSERT_TRUE(renderer().read_frame(frame));
  const RenderStats& s = renderer().stats();
  EXPECT_EQ(s.scene_width, WIDTH);
  EXPECT_EQ(s.shadow_map_size, 2048);
  EXPECT_TRUE(s.fxaa || s.msaa_samples > 0);
  std::set<uint32_t> colours;
  for (size_t i = 0; i + 3 < frame.rgba.size(); i += 4 * 7)
    colours.insert(uint32_t(frame.rgba[i]) << 16 | uint32_t(frame.rgba[i + 1]) << 8 |
                   frame.rgba[i + 2]);
  EXPECT_GT(colours.size(), 50u) << "the frame has a scene in it";
}

}  // namespace
}  // namespace wh::test
