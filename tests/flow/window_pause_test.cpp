// Leaving the window: synthetic window events through the renderer's own
// event pump pause a running level as its pause button does, and leave menus
// and finished levels alone.
#include <SDL.h>
#include <gtest/gtest.h>

#include "flow/dont_destroy_on_load.hpp"
#include "flow/game_manager.hpp"
#include "flow/window_pause.hpp"
#include "platform/audio/audio_listener.hpp"
#include "platform/render/renderer.hpp"
#include "support/test_world.hpp"

namespace wh::test {
namespace {

class WindowPauseTest : public ::testing::Test {
 protected:
  void SetUp() override {
    DontDestroyOnLoad::created = false;
    DisplayOptions display;
    display.mode = DisplayMode::Offscreen;
    display.width = 320;
    display.height = 180;
    std::string error;
    ASSERT_TRUE(w->system<Renderer>().open(display, &error)) << error;
    WindowPause::install(w.world());
  }

  void load(const char* scene) {
    std::string error;
    ASSERT_TRUE(w->load_scene_now(scene, &error)) << error;
    w.step(1);
  }
  // The event goes through SDL's queue and the renderer's pump, as a window's would.
  void window_event(Uint8 what) {
    SDL_Event e{};
    e.type = SDL_WINDOWEVENT;
    e.window.event = what;
    ASSERT_EQ(SDL_PushEvent(&e), 1) << SDL_GetError();
    w.step(1);
  }
  bool paused_panel() {
    const Object* p = GameManager::Instance ? GameManager::Instance->pnPause.get() : nullptr;
    return p && p->active_self();
  }

  TestWorld w;
};

TEST_F(WindowPauseTest, LeavingARunningLevelPausesItAndItsSoundUntilTheWindowIsBack) {
  struct Case {
    Uint8 away, back;
  };
  for (const Case c : {Case{SDL_WINDOWEVENT_FOCUS_LOST, SDL_WINDOWEVENT_FOCUS_GAINED},
                       Case{SDL_WINDOWEVENT_MINIMIZED, SDL_WINDOWEVENT_RESTORED}}) {
    SCOPED_TRACE(int(c.away));
    load("GamePlay");
    ASSERT_NE(GameManager::Instance, nullptr);
    ASSERT_FALSE(paused_panel());
    window_event(c.away);
    EXPECT_TRUE(paused_panel());
    EXPECT_EQ(w->clock().time_scale(), 0.0f);
    EXPECT_TRUE(AudioListener::pause());
    // A second loss (minimising after the focus went) keeps it paused.
    window_event(c.away);
    EXPECT_TRUE(paused_panel());

    window_event(c.back);
    EXPECT_FALSE(AudioListener::pause());
    EXPECT_TRUE(paused_panel()) << "the player resumes with the pause panel";
    EXPECT_EQ(w->clock().time_scale(), 0.0f);
    GameManager::Instance->btn_resume();
    EXPECT_EQ(w->clock().time_scale(), 1.0f);
  }
}

TEST_F(WindowPauseTest, MenusAndFinishedLevelsAreLeftAsTheyAre) {
  load("MainMenu");
  window_event(SDL_WINDOWEVENT_FOCUS_LOST);
  EXPECT_EQ(w->clock().time_scale(), 1.0f);
  EXPECT_FALSE(AudioListener::pause());
  window_event(SDL_WINDOWEVENT_FOCUS_GAINED);

  load("GamePlay");
  ASSERT_NE(GameManager::Instance, nullptr);
  GameManager::Instance->LevelComplete();
  w.step(1);
  window_event(SDL_WINDOWEVENT_FOCUS_LOST);
  EXPECT_FALSE(paused_panel());
  EXPECT_NE(w->clock().time_scale(), 0.0f);
}

}  // namespace
}  // namespace wh::test
