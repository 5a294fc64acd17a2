/*
 * Reads, stores and applies the player's settings through one table of keys, ranges and defaults.
 * The store holds the only copy: set writes and flushes a value, then apply reads every setting
 * back and hands it to the audio, renderer, app and touch controls.
 */
#include "flow/settings.hpp"

#include <algorithm>

#include "flow/touch_driving.hpp"
#include "platform/audio/audio.hpp"
#include "platform/core/world.hpp"
#include "platform/input/on_screen_controls.hpp"
#include "platform/render/renderer.hpp"
#include "platform/store/store.hpp"
#include "platform/store/store_system.hpp"

namespace wh {
namespace {

// Indexed by the numeric value of Key, so the rows must stay in the order of the enum. The numbers
// are the lowest value, the highest and the default.
constexpr Settings::Range RANGES[Settings::COUNT] = {
    {"Settings.MasterVolume", 0, 100, 100},
    {"Settings.MusicVolume", 0, 100, 100},
    {"Settings.EffectsVolume", 0, 100, 100},
    {"Settings.Fullscreen", 0, 1, 0},
    {"Settings.VSync", 0, 1, 1},
    {"Settings.LookSensitivity", 10, 300, 100},
    {"Settings.InvertY", 0, 1, 0},
    {"Settings.RenderQuality", Settings::QUALITY_AUTO, 5, Settings::QUALITY_AUTO},
    {"Settings.OnScreenControls", 0, 2, 0},
    {"Settings.TouchSteering", 0, 1, 0},
};

Store& store_of(World& world) {
  return world.system<StoreSystem>().store();
}

float percent(int v) {
  return float(v) / 100.0f;
}

}  // namespace

const Settings::Range& Settings::range(Key k) {
  return RANGES[int(k)];
}

int Settings::get(World& world, Key k) {
  const Range& r = range(k);
  Store& store = store_of(world);
  const int v = store.get_in_range(r.store_key, r.fallback, r.lo, r.hi);
  // A read can leave a corrected value waiting in the store, so it is flushed here at once.
  if (store.has_pending()) store.flush();
  return v;
}

int Settings::set(World& world, Key k, int value) {
  const Range& r = range(k);
  // A volume of 150 is stored, and returned, as 100.
  const int stored = std::clamp(value, r.lo, r.hi);
  Store& store = store_of(world);
  store.set(r.store_key, stored);
  store.flush();
  // Must follow the write, because apply takes its values from the store.
  apply(world);
  return stored;
}

// The fullscreen callback installed here holds the world by reference, so it must not be called
// after that world is gone.
void Settings::apply(World& world) {
  world.system<Audio>().set_group_volumes(percent(get(world, Key::MasterVolume)),
                                          percent(get(world, Key::MusicVolume)),
                                          percent(get(world, Key::EffectsVolume)));
  Renderer& renderer = world.system<Renderer>();
  renderer.set_fullscreen(get(world, Key::Fullscreen) == 1);
  renderer.set_vsync(get(world, Key::VSync) == 1);
  // The window's own fullscreen keys go through the setting, so the next
  // change of any setting does not switch the window back.
  renderer.set_fullscreen_toggle([&world] { toggle(world, Key::Fullscreen); });
  AppSettings& app = world.app();
  app.look_sensitivity = percent(get(world, Key::LookSensitivity));
  app.invert_look_y = get(world, Key::InvertY) == 1;
  app.player_quality = get(world, Key::RenderQuality);
  world.system<OnScreenControls>().set_mode(
      OnScreenControls::Mode(get(world, Key::OnScreenControls)));
  TouchDriving::show_all(get(world, Key::TouchSteering) == 1);
}

int Settings::toggle(World& world, Key k) {
  // Meant for the 0 or 1 keys: a value other than 1 becomes 1.
  return set(world, k, get(world, k) == 1 ? 0 : 1);
}

}  // namespace wh
