// The menus as a player sees them, drawn offscreen and compared with the
// pictures in tests/flow/reference, so that a broken layout fails. Run with
// WH_UPDATE_REFERENCES=1 to take new pictures after a deliberate change, and
// look at them before committing.
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <ostream>
#include <vector>

#include "flow/level_selection.hpp"
#include "flow/main_menu_ui.hpp"
#include "image_compare.hpp"
#include "menu_fixture.hpp"
#include "platform/render/render_fixture.hpp"
#include "platform/store/store.hpp"
#include "platform/ui/button.hpp"
#include "platform/ui/slider.hpp"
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

// Every control of every panel lies on the screen and below the strip at the
// top where the ad networks put their banners (50 units high).
struct LayoutCase {
  const char* scene;
  std::vector<const char*> shown;  // panels and buttons opened for the check
};

TEST(MenuLayout, EveryControlIsOnScreenAndClearOfTheBannerStrip) {
  constexpr float BANNER_STRIP = 60;  // window pixels at 1280 x 720, with a margin
  const LayoutCase cases[] = {
      {"MainMenu",
       {"Canvas/SettingsBg", "Canvas/SettingsBg/SettingsPanel/Sound/SoundOffBtn", "Canvas/ExitBg"}},
      {"LevelSelection", {"Canvas/LevelPanel", "Canvas/TourPanel", "Canvas/TourPanel/Next"}},
  };
  for (const LayoutCase& c : cases) {
    SCOPED_TRACE(c.scene);
    TestWorld w;
    start_fresh_run(w);
    enter(w, c.scene);
    for (const char* path : c.shown) {
      Object* o = find_path(w.world(), path);
      ASSERT_NE(o, nullptr);
      o->set_active(true);
      for (Object* child : o->children()) child->node().set_local_scale(Vec3(1));
    }
    Ui& ui = w->system<Ui>();
    int controls = 0;
    for (const UiNode& n : ui.layout()) {
      if (!n.object->get_component<Button>() && !n.object->get_component<Slider>()) continue;
      ++controls;
      const Vec2 a = ui.to_screen(n.box, n.box.min), b = ui.to_screen(n.box, n.box.max);
      const float top = std::min(a.y, b.y), bottom = std::max(a.y, b.y);
      const float left = std::min(a.x, b.x), right = std::max(a.x, b.x);
      EXPECT_GE(top, BANNER_STRIP) << n.object->name();
      EXPECT_LE(bottom, 720.0f) << n.object->name();
      EXPECT_GE(left, 0.0f) << n.object->name();
      EXPECT_LE(right, 1280.0f) << n.object->name();
    }
    EXPECT_GT(controls, 8);
  }
}

}  // namespace
}  // namespace wh::test
