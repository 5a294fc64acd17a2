// The menus with a gamepad only, its events handed to the input service as
// SDL delivers them: the d-pad and the left stick move the focus (the stick
// once per push), A presses, B goes back, in the main menu, the player's
// settings and controls screen, level selection and a level's pause panel.
#include <SDL.h>
#include <gtest/gtest.h>

#include <string>

#include "flow/control_bindings.hpp"
#include "flow/controls_screen.hpp"
#include "flow/game_manager.hpp"
#include "flow/menu_keyboard.hpp"
#include "flow/settings_panel.hpp"
#include "menu_fixture.hpp"
#include "platform/core/world.hpp"
#include "platform/input/input.hpp"
#include "platform/services/ad_stage.hpp"
#include "platform/store/store.hpp"
#include "platform/ui/text.hpp"
#include "support/playable_content.hpp"

namespace wh::test {
namespace {

class Gamepad : public ::testing::Test {
 protected:
  void SetUp() override { start_fresh_run(w); }
  void send(const SDL_Event& e) { w->system<Input>().handle_sdl_event(&e); }
  // A press and release of a button, a frame each.
  void press(SDL_GameControllerButton b) {
    for (bool down : {true, false}) {
      SDL_Event e{};
      e.type = down ? SDL_CONTROLLERBUTTONDOWN : SDL_CONTROLLERBUTTONUP;
      e.cbutton.button = uint8_t(b);
      send(e);
      w.step();
    }
  }
  void stick(SDL_GameControllerAxis a, float value) {
    SDL_Event e{};
    e.type = SDL_CONTROLLERAXISMOTION;
    e.caxis.axis = uint8_t(a);
    e.caxis.value = Sint16(value * 32767);
    send(e);
    w.step();
  }
  MenuKeyboard& keys(const char* path) {
    return *find_path(w.world(), path)->get_component<MenuKeyboard>();
  }
  std::string focus(const char* keyboard = "Keyboard") {
    const UiElement* e = keys(keyboard).focused();
    return e ? e->object().path() : std::string();
  }
  // Pauses the level with Start and closes the full-screen ad the pause may bring.
  void pause_level() {
    press(SDL_CONTROLLER_BUTTON_START);
    AdStage& ads = w->system<AdStage>();
    for (int i = 0; i < 3000 && !(i > 120 && !ads.overlay_active()); ++i) {
      w.step(1);
      if (ads.overlay_active() && ads.close_button_visible()) ads.press_close();
    }
    ASSERT_FALSE(ads.overlay_active());
    ASSERT_TRUE(active(w.world(), "Canvas/pnPause"));
  }

  TestWorld w{1, content_with_every_level_playable()};
};

TEST_F(Gamepad, WalksTheMainMenuIntoTheControlsScreenAndBindsAButton) {
  enter(w, "MainMenu");
  press(SDL_CONTROLLER_BUTTON_DPAD_DOWN);
  EXPECT_EQ(focus(), "Canvas/Play");
  stick(SDL_CONTROLLER_AXIS_LEFTY, 0.9f);
  EXPECT_EQ(focus(), "Canvas/SideButtons/Rate");
  w.step(20);
  stick(SDL_CONTROLLER_AXIS_LEFTY, 1.0f);
  EXPECT_EQ(focus(), "Canvas/SideButtons/Rate") << "one push, one move";
  stick(SDL_CONTROLLER_AXIS_LEFTY, 0);
  stick(SDL_CONTROLLER_AXIS_LEFTX, -0.8f);
  stick(SDL_CONTROLLER_AXIS_LEFTX, 0);
  EXPECT_EQ(focus(), "Canvas/SideButtons/Settings");
  press(SDL_CONTROLLER_BUTTON_A);
  w.run_for(0.5f);
  ASSERT_TRUE(active(w.world(), "Canvas/SettingsBg"));

  press(SDL_CONTROLLER_BUTTON_DPAD_RIGHT);  // the panel's nearest element
  press(SDL_CONTROLLER_BUTTON_DPAD_RIGHT);
  ASSERT_EQ(focus(), "Canvas/SettingsBg/SettingsPanel/More");
  press(SDL_CONTROLLER_BUTTON_A);
  ASSERT_TRUE(SettingsPanel::any_open());
  for (int i = 0; i < 10; ++i) press(SDL_CONTROLLER_BUTTON_DPAD_DOWN);
  press(SDL_CONTROLLER_BUTTON_DPAD_LEFT);
  ASSERT_EQ(focus(), "Canvas/PlayerSettingsBg/PlayerSettingsPanel/Controls");
  press(SDL_CONTROLLER_BUTTON_A);
  ASSERT_TRUE(ControlsScreen::any_open());

  // To the first row's gamepad cell: up and left as far as they go, then right twice.
  for (int i = 0; i < 12; ++i) press(SDL_CONTROLLER_BUTTON_DPAD_UP);
  for (int i = 0; i < 8; ++i) press(SDL_CONTROLLER_BUTTON_DPAD_LEFT);
  const std::string row0 = "Canvas/PlayerSettingsBg/ControlsBg/ControlsPanel/Row0/";
  EXPECT_EQ(focus(), row0 + "Key");
  press(SDL_CONTROLLER_BUTTON_DPAD_RIGHT);
  press(SDL_CONTROLLER_BUTTON_DPAD_RIGHT);
  ASSERT_EQ(focus(), row0 + "Pad");
  press(SDL_CONTROLLER_BUTTON_A);
  ASSERT_TRUE(ControlsScreen::capturing());
  press(SDL_CONTROLLER_BUTTON_DPAD_DOWN);  // a gamepad cell takes the d-pad too
  EXPECT_EQ(find_path(w.world(), row0 + "Pad/Label")->get_component<Text>()->text, "D-pad down");
  EXPECT_EQ(focus(), row0 + "Pad") << "the focus stayed while the cell waited";
  const Bindings& b = w->system<ControlBindings>().bindings();
  EXPECT_EQ(b.get(*b.find("Horizontal", -1), BindingSlot::Pad), control_from_name("pad dpad down"));

  press(SDL_CONTROLLER_BUTTON_B);
  EXPECT_FALSE(ControlsScreen::any_open());
  EXPECT_TRUE(SettingsPanel::any_open()) << "B went back one screen";
  press(SDL_CONTROLLER_BUTTON_B);
  EXPECT_FALSE(SettingsPanel::any_open());
  EXPECT_TRUE(active(w.world(), "Canvas/SettingsBg"));
}

TEST_F(Gamepad, BLeavesLevelSelectionAndThePausePanelWorksWithTheGamepad) {
  enter(w, "LevelSelection");
  press(SDL_CONTROLLER_BUTTON_B);
  w.run_for(1.0f);
  EXPECT_EQ(w->scene_name(), "MainMenu");

  // Level 2 opens with no conversation, which Start would skip instead.
  store_of(w.world()).set("level", 2);
  enter(w, "GamePlay");
  pause_level();
  press(SDL_CONTROLLER_BUTTON_B);
  EXPECT_FALSE(active(w.world(), "Canvas/pnPause")) << "B leaves the pause panel";
  EXPECT_EQ(w->clock().time_scale(), 1.0f);

  pause_level();
  press(SDL_CONTROLLER_BUTTON_DPAD_DOWN);
  EXPECT_EQ(focus("Canvas/pnPause/Keyboard"), "Canvas/pnPause/btnResume");
  press(SDL_CONTROLLER_BUTTON_DPAD_DOWN);
  EXPECT_EQ(focus("Canvas/pnPause/Keyboard"), "Canvas/pnPause/btnSettings");
  press(SDL_CONTROLLER_BUTTON_A);
  EXPECT_TRUE(SettingsPanel::any_open());
  press(SDL_CONTROLLER_BUTTON_B);
  ASSERT_TRUE(active(w.world(), "Canvas/pnPause"));
  press(SDL_CONTROLLER_BUTTON_DPAD_UP);
  press(SDL_CONTROLLER_BUTTON_DPAD_UP);
  EXPECT_EQ(focus("Canvas/pnPause/Keyboard"), "Canvas/pnPause/btnResume");
  press(SDL_CONTROLLER_BUTTON_A);
  EXPECT_FALSE(active(w.world(), "Canvas/pnPause"));
  EXPECT_EQ(w->clock().time_scale(), 1.0f);
}

}  // namespace
}  // namespace wh::test
