// The menus as a player sees them, drawn offscreen and compared with the
// pictures in tests/flow/reference, so that a broken layout fails. Run with
// WH_UPDATE_REFERENCES=1 to take new pictures after a deliberate change, and
// look at them before committing.
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <map>
#include <ostream>
#include <vector>

#include "flow/level_selection.hpp"
#include "flow/main_menu_ui.hpp"
#include "flow/settings.hpp"
#include "flow/settings_panel.hpp"
#include "image_compare.hpp"
#include "menu_fixture.hpp"
#include "platform/render/image_file.hpp"
#include "platform/render/render_fixture.hpp"
#include "platform/services/ad_stage.hpp"
#include "platform/store/store.hpp"
#include "platform/ui/button.hpp"
#include "platform/ui/canvas.hpp"
#include "platform/ui/image.hpp"
#include "platform/ui/slider.hpp"
#include "platform/ui/text.hpp"
#include "platform/ui/ui.hpp"
#include "support/playable_content.hpp"

namespace wh::test {
namespace {

constexpr int WIDTH = 640, HEIGHT = 360;  // half the canvas: one pixel is two units

std::filesystem::path reference_dir() {
  return content_dir().parent_path() / "tests" / "flow" / "reference";
}

struct Shot {
  const char* name;
  const char* scene;
  std::function<void(OffscreenWorld&)> before;  // progress to store before the scene starts
  std::function<void(OffscreenWorld&)> act;     // what the player did once it showed
};

void PrintTo(const Shot& shot, std::ostream* os) {
  *os << shot.name;
}

class MenuScreenshot : public ::testing::TestWithParam<Shot> {};

TEST_P(MenuScreenshot, MatchesTheReference) {
  const Shot& shot = GetParam();
  OffscreenWorld w(WIDTH, HEIGHT, 0, content_with_every_level_playable());
  ASSERT_TRUE(w.opened());
  start_fresh_run(w);
  if (shot.before) shot.before(w);
  enter(w, shot.scene);
  hide_ad_overlays();
  if (shot.act) shot.act(w);
  // Past every panel's tween and slide.
  w.run_for(1.5f);
  const FrameImage frame = w.frame();
  const std::string problem =
      match_reference(frame, reference_dir(), shot.name,
                      std::filesystem::temp_directory_path() / "wildhaul-menu-shots");
  EXPECT_TRUE(problem.empty()) << problem;
}

void unlock(OffscreenWorld& w, int levels, std::initializer_list<int> tours) {
  Store& s = store_of(w.world());
  s.set("levelUnlock", levels);
  for (int t : tours) s.set(LevelSelection::tour_key(t), 1);
  s.flush();
}

LevelSelection& selection(OffscreenWorld& w) {
  return *find_path(w.world(), "Selection")->get_component<LevelSelection>();
}

INSTANTIATE_TEST_SUITE_P(
    Menus, MenuScreenshot,
    ::testing::Values(
        Shot{"MainMenu", "MainMenu", nullptr, nullptr},
        Shot{"MainMenuSettings", "MainMenu", nullptr,
             [](OffscreenWorld& w) {
               find_path(w.world(), "Menu")->get_component<MainMenuUI>()->SettingsEnable();
             }},
        Shot{"MainMenuPlayerSettings", "MainMenu",
             [](OffscreenWorld& w) {
               Settings::set(w.world(), Settings::Key::MusicVolume, 40);
               Settings::set(w.world(), Settings::Key::InvertY, 1);
             },
             [](OffscreenWorld& w) {
               find_path(w.world(), "Menu")->get_component<MainMenuUI>()->SettingsEnable();
               find_path(w.world(), "Settings")->get_component<SettingsPanel>()->Open();
             }},
        Shot{"MainMenuControls", "MainMenu", nullptr,
             [](OffscreenWorld& w) {
               find_path(w.world(), "Menu")->get_component<MainMenuUI>()->SettingsEnable();
               find_path(w.world(), "Settings")->get_component<SettingsPanel>()->Open();
               ASSERT_TRUE(tap(w, "Canvas/PlayerSettingsBg/PlayerSettingsPanel/Controls"));
               // Fire takes Reload's key: the message says so.
               ASSERT_TRUE(tap(w, "Canvas/PlayerSettingsBg/ControlsBg/ControlsPanel/Row13/Key"));
               press_key(w, Key::R);
             }},
        Shot{"MainMenuExit", "MainMenu", nullptr,
             [](OffscreenWorld& w) { press_key(w, Key::Escape); }},
        Shot{"MainMenuKeyboard", "MainMenu", nullptr,
             [](OffscreenWorld& w) { press_key(w, Key::Down); }},
        Shot{"LevelSelectionModes", "LevelSelection", nullptr, nullptr},
        Shot{"LevelSelectionStory", "LevelSelection", [](OffscreenWorld& w) { unlock(w, 3, {}); },
             [](OffscreenWorld& w) { selection(w).ModeSelect(0); }},
        Shot{"LevelSelectionTours", "LevelSelection",
             [](OffscreenWorld& w) {
               unlock(w, 6, {0, 1});
             },
             [](OffscreenWorld& w) {
               selection(w).ModeSelect(1);
               selection(w).btnSelectTourLevel(1);
             }}),
    [](const auto& info) { return std::string(info.param.name); });

// At every window shape from 4:3 to 21:9, every control and text of every
// panel lies on the screen and below the strip at the top where the ad
// networks put their banners (50 units of the ads' own canvas), and every
// picture keeps the shape it has on the 16:9 screen the menus were drawn for.
struct LayoutCase {
  const char* scene;
  std::vector<const char*> shown;  // panels and buttons opened for the check
  const char* only = "";           // checks only what lies under this path (a level's HUD has
                                   // rules of its own)
};

struct WindowShape {
  int width, height;
};

// A picture's drawn width per picture pixel over its drawn height per picture pixel: 1 at its
// own aspect, and the same at every window shape when nothing stretches it.
float picture_stretch(const Image& image, const UiBox& box) {
  int pw = 0, ph = 0;
  if (!read_png_size(content_dir() / "pictures" / (image.picture + ".png"), pw, ph)) return 0;
  const Image::PictureArea a = image.picture_area(box, {float(pw), float(ph)});
  const Vec2 drawn = a.max - a.min, shown = glm::abs(a.uv_max - a.uv_min) * Vec2(pw, ph);
  const Vec2 x = box.to_screen.apply_dir({drawn.x, 0}), y = box.to_screen.apply_dir({0, drawn.y});
  return (glm::length(x) / shown.x) / (glm::length(y) / shown.y);
}

TEST(MenuLayout, EveryControlIsOnScreenClearOfTheBannerStripAndPicturesKeepTheirShape) {
  const LayoutCase cases[] = {
      {"MainMenu",
       {"Canvas/SettingsBg", "Canvas/SettingsBg/SettingsPanel/Sound/SoundOffBtn", "Canvas/ExitBg",
        "Canvas/PlayerSettingsBg", "Canvas/PlayerSettingsBg/ControlsBg"}},
      {"LevelSelection", {"Canvas/LevelPanel", "Canvas/TourPanel", "Canvas/TourPanel/Next"}},
      {"GamePlay", {"SettingsCanvas/PlayerSettingsBg"}, "SettingsCanvas"},
      {"GamePlay",
       {"SettingsCanvas/PlayerSettingsBg", "SettingsCanvas/PlayerSettingsBg/ControlsBg"},
       "SettingsCanvas"},
  };
  // The design shape first: the others are compared with it.
  const WindowShape shapes[] = {{1280, 720},  {1024, 768},  {1440, 900},
                                {1920, 1080}, {2560, 1080}, {3440, 1440}};
  for (const LayoutCase& c : cases) {
    std::map<std::string, float> design_stretch;
    for (const WindowShape shape : shapes) {
      SCOPED_TRACE(std::string(c.scene) + " at " + std::to_string(shape.width) + "x" +
                   std::to_string(shape.height));
      TestWorld w;
      DisplayOptions headless;
      headless.width = shape.width;
      headless.height = shape.height;
      ASSERT_TRUE(w->system<Renderer>().open(headless));
      start_fresh_run(w);
      enter(w, c.scene);
      for (const char* path : c.shown) {
        Object* o = find_path(w.world(), path);
        ASSERT_NE(o, nullptr);
        o->set_active(true);
        for (Object* child : o->children()) child->node().set_local_scale(Vec3(1));
      }
      const Vec2 screen{float(shape.width), float(shape.height)};
      const float banner_strip = Canvas().scale_factor(screen) * AdStage::BANNER_HEIGHT;
      Ui& ui = w->system<Ui>();
      int controls = 0, pictures = 0;
      for (const UiNode& n : ui.layout()) {
        const std::string path = n.object->path();
        if (path.rfind("Adsmanager", 0) == 0) continue;  // the ads' own canvas
        if (path.rfind(c.only, 0) != 0) continue;
        if (const Image* image = n.object->get_component<Image>();
            image && !image->picture.empty()) {
          ++pictures;
          const float stretch = picture_stretch(*image, n.box);
          if (design_stretch.count(path) == 0) design_stretch[path] = stretch;
          EXPECT_NEAR(stretch / design_stretch[path], 1.0f, 0.01f) << path << " is stretched";
        }
        const bool control = n.object->get_component<Button>() || n.object->get_component<Slider>();
        if (!control && !n.object->get_component<Text>()) continue;
        ++controls;
        const Vec2 a = ui.to_screen(n.box, n.box.min), b = ui.to_screen(n.box, n.box.max);
        const float top = std::min(a.y, b.y), bottom = std::max(a.y, b.y);
        const float left = std::min(a.x, b.x), right = std::max(a.x, b.x);
        EXPECT_GE(top, banner_strip) << path;
        EXPECT_LE(bottom, screen.y + 0.5f) << path;
        EXPECT_GE(left, -0.5f) << path;
        EXPECT_LE(right, screen.x + 0.5f) << path;
      }
      EXPECT_GT(controls, 8);
      EXPECT_GT(pictures, 8);
    }
  }
}

}  // namespace
}  // namespace wh::test
