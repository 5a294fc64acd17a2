/*
 * Drives a test world the way a player would, through its input service and frame steps. Paths are
 * resolved to objects against the world's roots, an element's laid-out box is turned into a screen
 * point, and touch or mouse events are fed there with a frame stepped after each press and
 * release. The longer helpers chain these steps into whole routes through the menus. They need a
 * scene entered first, and a step that fails is reported as a test failure.
 */
#include "menu_fixture.hpp"

#include <gtest/gtest.h>

#include "ads/ads_manager.hpp"
#include "flow/dont_destroy_on_load.hpp"
#include "flow/game_manager.hpp"
#include "platform/audio/audio.hpp"
#include "platform/core/world.hpp"
#include "platform/input/input.hpp"
#include "platform/services/ad_stage.hpp"
#include "platform/store/store.hpp"
#include "platform/store/store_system.hpp"
#include "platform/ui/canvas.hpp"
#include "platform/ui/ui.hpp"

namespace wh::test {

void start_fresh_run(TestWorld& w) {
  // This flag is static and outlives a TestWorld, so a value left by an earlier test would carry
  // over into this one.
  DontDestroyOnLoad::created = false;
  Store& s = store_of(w.world());
  s.set(AdsManager::GDPR_KEY, 1);
  s.flush();
}

void enter(TestWorld& w, std::string_view scene) {
  std::string error;
  ASSERT_TRUE(w->load_scene_now(scene, &error)) << error;
  w.step();
}

Store& store_of(World& world) {
  return world.system<StoreSystem>().store();
}

Object* find_path(World& world, std::string_view path) {
  const size_t slash = path.find('/');
  const std::string_view root = path.substr(0, slash);
  for (Object* r : world.roots()) {
    // Roots may share a name, so a root that lacks the child does not end the search.
    // "Canvas/SideButtons/Settings" looks for "SideButtons/Settings" under each root called
    // "Canvas" until one has it.
    if (r->name() != root) continue;
    Object* o = slash == std::string_view::npos ? r : r->find_child(path.substr(slash + 1));
    if (o) return o;
  }
  ADD_FAILURE() << "no object '" << path << "'";
  return nullptr;
}

bool active(World& world, std::string_view path) {
  const Object* o = find_path(world, path);
  return o && o->active_in_hierarchy();
}

namespace {

bool point_on(World& world, std::string_view path, Vec2 where, Vec2& out) {
  Object* o = find_path(world, path);
  if (!o) return false;
  Ui& ui = world.system<Ui>();
  UiBox box;
  if (!ui.box_of(*o, box)) return false;
  // A box from (0, 0) to (200, 100) with `where` at (0.5, 0.5) gives (100, 50), which is then
  // mapped to the screen.
  out = ui.to_screen(box, box.min + (box.max - box.min) * where);
  return true;
}

}  // namespace

bool tap(TestWorld& w, std::string_view path, Vec2 where) {
  Vec2 p;
  if (!point_on(w.world(), path, where, p)) return false;
  Input& input = w->system<Input>();
  input.feed_touch(1, PointerPhase::Down, p);
  // Press and release fall in separate frames, so the menus see the finger down before it lifts.
  w.step();
  input.feed_touch(1, PointerPhase::Up, p);
  w.step();
  return true;
}

bool mouse_click(TestWorld& w, std::string_view path, Vec2 where) {
  Vec2 p;
  if (!point_on(w.world(), path, where, p)) return false;
  Input& input = w->system<Input>();
  input.feed_mouse_motion(p, {0, 0});
  input.feed_mouse_button(PointerButton::Primary, true, p);
  w.step();
  input.feed_mouse_button(PointerButton::Primary, false, p);
  w.step();
  return true;
}

void press_key(TestWorld& w, Key key) {
  Input& input = w->system<Input>();
  input.feed_key(key, true);
  w.step();
  input.feed_key(key, false);
  w.step();
}

int clicks(World& world) {
  int n = 0;
  for (const PlayRecord& p : world.system<Audio>().plays())
    if (p.clip == "click") ++n;
  return n;
}

void log_ad_requests() {
  if (AdsManager::Instance) AdsManager::Instance->debugLogEnable = true;
}

void hide_ad_overlays() {
  AdsManager* ads = AdsManager::Instance;
  if (!ads) return;
  std::vector<Canvas*> canvases;
  ads->object().get_components_in_children<Canvas>(canvases, true);
  for (Canvas* c : canvases) c->set_enabled(false);
}

void open_player_settings_from_main_menu(TestWorld& w) {
  enter(w, "MainMenu");
  ASSERT_TRUE(tap(w, "Canvas/SideButtons/Settings"));
  w.run_for(0.5f);
  ASSERT_TRUE(tap(w, "Canvas/SettingsBg/SettingsPanel/More"));
  w.step(1);
}

void open_player_settings_from_pause(TestWorld& w) {
  enter(w, "GamePlay");
  ASSERT_NE(GameManager::Instance, nullptr);
  GameManager::Instance->btn_pause();
  AdStage& ads = w->system<AdStage>();
  // Waits at least 121 frames even when no ad shows, since one may come up late, then stops at the
  // first frame without an overlay. The cap of 3000 keeps a stuck ad from hanging the test; the
  // assertion below reports it.
  for (int i = 0; i < 3000 && !(i > 120 && !ads.overlay_active()); ++i) {
    w.step(1);
    if (ads.overlay_active() && ads.close_button_visible()) ads.press_close();
  }
  ASSERT_FALSE(ads.overlay_active());
  ASSERT_TRUE(tap(w, "Canvas/pnPause/btnSettings"));
  w.step(1);
}

}  // namespace wh::test
