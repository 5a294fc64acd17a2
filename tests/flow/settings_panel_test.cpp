// The panel of the player's settings, from the main menu's settings panel
// and from a level's pause panel: it shows what is stored, each slider and
// switch stores and applies its setting at once, the keyboard reaches only
// the panel, and the back button and the back key close it.
#include <gtest/gtest.h>

#include <ostream>
#include <string>

#include "flow/game_manager.hpp"
#include "flow/menu_keyboard.hpp"
#include "flow/settings.hpp"
#include "flow/settings_panel.hpp"
#include "menu_fixture.hpp"
#include "platform/audio/audio.hpp"
#include "platform/core/world.hpp"
#include "platform/input/on_screen_controls.hpp"
#include "platform/services/ad_stage.hpp"
#include "platform/store/store.hpp"
#include "platform/ui/slider.hpp"
#include "platform/ui/text.hpp"

namespace wh::test {
namespace {

using K = Settings::Key;

struct Place {
  const char* name;
  const char* root;      // the object the panel's shade hangs under
  const char* keyboard;  // the keyboard focus that works the panel
  void (*open)(TestWorld&);
  void (*check_closed)(TestWorld&);  // what shows again once the panel is closed
};

void PrintTo(const Place& p, std::ostream* os) {
  *os << p.name;
}

void main_menu_closed(TestWorld& w) {
  EXPECT_TRUE(active(w.world(), "Canvas/SettingsBg")) << "back to the settings it came from";
  EXPECT_FALSE(active(w.world(), "Canvas/ExitBg")) << "the back key only closed the panel";
}

void open_from_pause(TestWorld& w) {
  open_player_settings_from_pause(w);
  EXPECT_FALSE(active(w.world(), "Canvas/pnPause")) << "the panel takes the pause panel's place";
}

void pause_closed(TestWorld& w) {
  EXPECT_TRUE(active(w.world(), "Canvas/pnPause")) << "back to the pause panel";
  EXPECT_EQ(w->clock().time_scale(), 0.0f) << "the level stays paused";
}

const Place PLACES[] = {
    {"MainMenu", "Canvas", "Keyboard", open_player_settings_from_main_menu, main_menu_closed},
    {"Pause", "SettingsCanvas", "SettingsCanvas/PlayerSettingsBg/Keyboard", open_from_pause,
     pause_closed},
};

class SettingsPanelTest : public ::testing::TestWithParam<Place> {
 protected:
  void SetUp() override { start_fresh_run(w); }
  std::string bg() const { return std::string(GetParam().root) + "/PlayerSettingsBg"; }
  std::string row(const char* name) const { return bg() + "/PlayerSettingsPanel/" + name; }
  Slider& slider(const char* name) {
    return *find_path(w.world(), row(name) + "/Slider")->get_component<Slider>();
  }
  std::string state(const char* name) {
    return find_path(w.world(), row(name) + "/Switch/Label")->get_component<Text>()->text;
  }
  bool open() { return active(w.world(), bg()); }
  std::string quality_shown() {
    return find_path(w.world(), row("RenderQuality") + "/Value")->get_component<Text>()->text;
  }

  TestWorld w;
};

TEST_P(SettingsPanelTest, ShowsTheStoredValuesAndEachChangeIsStoredAndApplied) {
  Settings::set(w.world(), K::MusicVolume, 30);
  Settings::set(w.world(), K::LookSensitivity, 250);
  Settings::set(w.world(), K::InvertY, 1);
  GetParam().open(w);
  ASSERT_TRUE(open());
  EXPECT_EQ(slider("MasterVolume").value, 100.0f);
  EXPECT_EQ(slider("MusicVolume").value, 30.0f);
  EXPECT_EQ(slider("LookSensitivity").value, 250.0f);
  EXPECT_EQ(state("InvertY"), "ON");
  EXPECT_EQ(state("Fullscreen"), "OFF");
  EXPECT_EQ(state("VSync"), "ON");
  EXPECT_EQ(store_of(w.world()).get("Settings.MusicVolume"), 30) << "opening changed nothing";

  // A tap at the left end of a slider, as a finger would.
  ASSERT_TRUE(tap(w, row("MasterVolume") + "/Slider", {0.0f, 0.5f}));
  EXPECT_EQ(store_of(w.world()).get("Settings.MasterVolume"), 0);
  EXPECT_EQ(w->system<Audio>().master_volume(), 0.0f);
  ASSERT_TRUE(tap(w, row("LookSensitivity") + "/Slider", {0.0f, 0.5f}));
  EXPECT_EQ(store_of(w.world()).get("Settings.LookSensitivity"), 10);
  EXPECT_EQ(w->app().look_sensitivity, 0.1f);

  ASSERT_TRUE(tap(w, row("InvertY") + "/Switch"));
  EXPECT_EQ(store_of(w.world()).get("Settings.InvertY"), 0);
  EXPECT_FALSE(w->app().invert_look_y);
  EXPECT_EQ(state("InvertY"), "OFF");
  ASSERT_TRUE(tap(w, row("InvertY") + "/Switch"));
  EXPECT_TRUE(w->app().invert_look_y);
  EXPECT_EQ(state("InvertY"), "ON");
  ASSERT_TRUE(tap(w, row("VSync") + "/Switch"));
  EXPECT_EQ(store_of(w.world()).get("Settings.VSync"), 0);
  EXPECT_EQ(state("VSync"), "OFF");

  // The render quality's slider runs from AUTO to 5, its value beside it.
  EXPECT_EQ(quality_shown(), "AUTO");
  ASSERT_TRUE(tap(w, row("RenderQuality") + "/Slider", {0.99f, 0.5f}));
  EXPECT_EQ(store_of(w.world()).get("Settings.RenderQuality"), 5);
  EXPECT_EQ(w->app().effective_quality(), 5);
  EXPECT_EQ(quality_shown(), "5");
  // The on-screen controls' button steps through its choices by name.
  EXPECT_EQ(state("OnScreenControls"), "AUTO");
  ASSERT_TRUE(tap(w, row("OnScreenControls") + "/Switch"));
  EXPECT_EQ(store_of(w.world()).get("Settings.OnScreenControls"), 1);
  EXPECT_EQ(state("OnScreenControls"), "ALWAYS");
  EXPECT_EQ(w->system<OnScreenControls>().mode(), OnScreenControls::Mode::Always);
  EXPECT_EQ(state("TouchSteering"), "BUTTONS");
  ASSERT_TRUE(tap(w, row("TouchSteering") + "/Switch"));
  EXPECT_EQ(store_of(w.world()).get("Settings.TouchSteering"), 1);
  EXPECT_EQ(state("TouchSteering"), "WHEEL");

  ASSERT_TRUE(tap(w, row("Back")));
  w.step(1);
  EXPECT_FALSE(open());
  EXPECT_FALSE(SettingsPanel::any_open());
  GetParam().check_closed(w);

  // Opened again, it shows what was changed.
  if (std::string(GetParam().name) == "Pause") {
    ASSERT_TRUE(tap(w, "Canvas/pnPause/btnSettings"));
  } else {
    ASSERT_TRUE(tap(w, "Canvas/SettingsBg/SettingsPanel/More"));
  }
  w.step(1);
  ASSERT_TRUE(open());
  EXPECT_EQ(slider("MasterVolume").value, 0.0f);
  EXPECT_EQ(slider("LookSensitivity").value, 10.0f);
  EXPECT_EQ(state("VSync"), "OFF");
  EXPECT_EQ(slider("RenderQuality").value, 5.0f);
  EXPECT_EQ(state("OnScreenControls"), "ALWAYS");
  EXPECT_EQ(state("TouchSteering"), "WHEEL");
}

TEST_P(SettingsPanelTest, TheKeyboardWorksOnlyThePanelAndTheBackKeyClosesIt) {
  GetParam().open(w);
  ASSERT_TRUE(open());
  MenuKeyboard& keys = *find_path(w.world(), GetParam().keyboard)->get_component<MenuKeyboard>();
  // Five sliders, five switches and the back button, and nothing else.
  for (int i = 0; i < 12; ++i) {
    press_key(w, Key::Tab);
    ASSERT_NE(keys.focused(), nullptr);
    const std::string path = keys.focused()->object().path();
    EXPECT_EQ(path.rfind(bg() + "/PlayerSettingsPanel/", 0), 0u) << path;
  }
  while (keys.focused()->object().path() != row("MusicVolume") + "/Slider") {
    press_key(w, Key::Tab);
  }
  press_key(w, Key::Left);
  EXPECT_EQ(store_of(w.world()).get("Settings.MusicVolume"), 90);
  EXPECT_EQ(slider("MusicVolume").value, 90.0f);

  press_key(w, Key::Escape);
  EXPECT_FALSE(open());
  EXPECT_FALSE(SettingsPanel::any_open());
  GetParam().check_closed(w);
}

INSTANTIATE_TEST_SUITE_P(Places, SettingsPanelTest, ::testing::ValuesIn(PLACES),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace wh::test
