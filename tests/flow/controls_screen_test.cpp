// The controls screen, from the player's settings in the main menu and in a
// level's pause panel: it shows every input's key, other key and gamepad
// button, a picked cell takes the next control of its kind (a taken one is
// swapped and the message says so), Escape and the other kind cancel, reset
// brings the defaults back, and the back key returns to the settings.
#include <SDL.h>
#include <gtest/gtest.h>

#include <ostream>
#include <string>

#include "flow/control_bindings.hpp"
#include "flow/controls_screen.hpp"
#include "flow/game_manager.hpp"
#include "flow/settings_panel.hpp"
#include "menu_fixture.hpp"
#include "platform/core/world.hpp"
#include "platform/input/input.hpp"
#include "platform/services/ad_stage.hpp"
#include "platform/store/store.hpp"
#include "platform/ui/text.hpp"

namespace wh::test {
namespace {

struct Place {
  const char* name;
  const char* root;  // the object the settings' shade hangs under
  void (*open_settings)(TestWorld&);
  void (*check_left)(TestWorld&);  // what still holds once both screens are closed
};

void PrintTo(const Place& p, std::ostream* os) {
  *os << p.name;
}

void main_menu_left(TestWorld& w) {
  EXPECT_FALSE(active(w.world(), "Canvas/ExitBg")) << "the back key only closed a screen";
}

void pause_left(TestWorld& w) {
  EXPECT_EQ(w->clock().time_scale(), 0.0f) << "the level stays paused";
  EXPECT_FALSE(active(w.world(), "Canvas/pnPause")) << "the settings still cover it";
}

const Place PLACES[] = {
    {"MainMenu", "Canvas", open_player_settings_from_main_menu, main_menu_left},
    {"Pause", "SettingsCanvas", open_player_settings_from_pause, pause_left},
};

void key_event(Input& input, SDL_Keycode k) {
  for (bool down : {true, false}) {
    SDL_Event e{};
    e.type = down ? SDL_KEYDOWN : SDL_KEYUP;
    e.key.keysym.sym = k;
    input.handle_sdl_event(&e);
  }
}

void pad_event(Input& input, SDL_GameControllerButton b) {
  for (bool down : {true, false}) {
    SDL_Event e{};
    e.type = down ? SDL_CONTROLLERBUTTONDOWN : SDL_CONTROLLERBUTTONUP;
    e.cbutton.button = uint8_t(b);
    input.handle_sdl_event(&e);
  }
}

class ControlsScreenTest : public ::testing::TestWithParam<Place> {
 protected:
  void SetUp() override { start_fresh_run(w); }
  std::string bg() const { return std::string(GetParam().root) + "/PlayerSettingsBg"; }
  std::string panel() const { return bg() + "/ControlsBg/ControlsPanel"; }
  const Bindings& bindings() { return w->system<ControlBindings>().bindings(); }
  size_t action(const char* name) { return bindings().find(name, 1).value(); }
  std::string cell_path(const char* name, const char* cell) {
    return panel() + "/Row" + std::to_string(action(name)) + "/" + cell;
  }
  std::string cell(const char* name, const char* which) {
    return find_path(w.world(), cell_path(name, which) + "/Label")->get_component<Text>()->text;
  }
  std::string message() {
    return find_path(w.world(), panel() + "/Message")->get_component<Text>()->text;
  }
  // Presses and lets go through SDL's events, one frame each way.
  void key(SDL_Keycode k) {
    key_event(w->system<Input>(), k);
    w.step(2);
  }
  void pad(SDL_GameControllerButton b) {
    pad_event(w->system<Input>(), b);
    w.step(2);
  }
  bool open() { return active(w.world(), bg() + "/ControlsBg"); }

  TestWorld w;
};

TEST_P(ControlsScreenTest, ShowsEveryInputAndAPickedCellTakesTheNextControlOfItsKind) {
  GetParam().open_settings(w);
  ASSERT_TRUE(tap(w, bg() + "/PlayerSettingsPanel/Controls"));
  ASSERT_TRUE(open());
  EXPECT_FALSE(active(w.world(), bg() + "/PlayerSettingsPanel")) << "the screen takes its place";
  const size_t inputs = bindings().actions().size();
  for (size_t row = 0; row < 20; ++row)
    EXPECT_EQ(active(w.world(), panel() + "/Row" + std::to_string(row)), row < inputs) << row;
  EXPECT_EQ(cell("Fire", "Key"), "F");
  EXPECT_EQ(cell("Fire", "AltKey"), "L Ctrl");
  EXPECT_EQ(cell("Fire", "Pad"), "RB");
  EXPECT_EQ(cell("Sprint", "AltKey"), "R Shift");
  const std::string caption =
      find_path(w.world(), panel() + "/Row" + std::to_string(action("Fire")) + "/Caption")
          ->get_component<Text>()
          ->text;
  EXPECT_EQ(caption, "Fire");

  // A key that Reload had: swapped, said, stored and working.
  ASSERT_TRUE(tap(w, cell_path("Fire", "Key")));
  EXPECT_EQ(cell("Fire", "Key"), "...");
  key(SDLK_r);
  EXPECT_EQ(cell("Fire", "Key"), "R");
  EXPECT_EQ(cell("Reload", "Key"), "F");
  EXPECT_NE(message().find("\"Reload\" has F instead"), std::string::npos) << message();
  EXPECT_EQ(store_of(w.world()).get(
                ControlBindings::store_key(bindings(), action("Fire"), BindingSlot::Key)),
            Bindings::code_of(control_from_name("r")));

  // The gamepad cell takes a button; a key cancels it.
  ASSERT_TRUE(tap(w, cell_path("Fire", "Pad")));
  key(SDLK_g);
  EXPECT_EQ(cell("Fire", "Pad"), "RB");
  ASSERT_TRUE(tap(w, cell_path("Fire", "Pad")));
  pad(SDL_CONTROLLER_BUTTON_Y);
  EXPECT_EQ(cell("Fire", "Pad"), "Y");
  EXPECT_EQ(cell("Slow Motion", "Pad"), "RB");
  // A key cell ignores the gamepad, and Escape cancels without closing the screen.
  ASSERT_TRUE(tap(w, cell_path("Jump", "Key")));
  pad(SDL_CONTROLLER_BUTTON_A);
  EXPECT_EQ(cell("Jump", "Key"), "Space");
  ASSERT_TRUE(tap(w, cell_path("Jump", "Key")));
  key(SDLK_ESCAPE);
  EXPECT_EQ(cell("Jump", "Key"), "Space");
  EXPECT_TRUE(open());
  // Return and the arrows bind while a cell waits (the menu's focus leaves them alone).
  ASSERT_TRUE(tap(w, cell_path("Jump", "AltKey")));
  key(SDLK_RETURN);
  EXPECT_EQ(cell("Jump", "AltKey"), "Return");
  EXPECT_EQ(cell("Submit", "Key"), "-") << "Submit gave its key up";
  EXPECT_FALSE(ControlsScreen::capturing());

  ASSERT_TRUE(tap(w, panel() + "/Reset"));
  EXPECT_TRUE(bindings().is_default());
  EXPECT_EQ(cell("Fire", "Key"), "F");
  EXPECT_EQ(cell("Submit", "Key"), "Return");
  EXPECT_EQ(store_of(w.world()).get(
                ControlBindings::store_key(bindings(), action("Fire"), BindingSlot::Pad)),
            Bindings::code_of(control_from_name("pad right shoulder")));

  // The back key: the controls screen closes to the settings, then the settings close.
  key(SDLK_ESCAPE);
  EXPECT_FALSE(open());
  EXPECT_TRUE(active(w.world(), bg() + "/PlayerSettingsPanel"));
  EXPECT_TRUE(SettingsPanel::any_open());
  GetParam().check_left(w);
  ASSERT_TRUE(tap(w, bg() + "/PlayerSettingsPanel/Controls"));
  ASSERT_TRUE(tap(w, panel() + "/Back"));
  EXPECT_FALSE(open());
  EXPECT_TRUE(SettingsPanel::any_open());
}

INSTANTIATE_TEST_SUITE_P(Places, ControlsScreenTest, ::testing::ValuesIn(PLACES),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace wh::test
