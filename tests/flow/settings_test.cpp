// The player's settings: each one applied at once, stored, and restored by
// the next start; values out of range clamped and the clamp stored back.
#include <gtest/gtest.h>

#include <functional>
#include <memory>

#include "flow/settings.hpp"
#include "flow/touch_driving.hpp"
#include "platform/audio/audio.hpp"
#include "platform/audio/audio_source.hpp"
#include "platform/core/log.hpp"
#include "platform/core/world.hpp"
#include "platform/input/on_screen_controls.hpp"
#include "platform/store/store.hpp"
#include "platform/store/store_system.hpp"
#include "support/restartable_world.hpp"
#include "support/test_world.hpp"

namespace wh::test {
namespace {

using K = Settings::Key;

// Runs the settings in a world that can be torn down and started again over the same stored data,
// which is how a test sees whether a value survives.
class SettingsTest : public RestartableWorld {
 public:
  void SetUp() override {
    RestartableWorld::SetUp();
    start();
  }
  // Acts as one start of the game: a new world, a small scene with something for each audible or
  // visible setting to act on, then the stored settings applied. Calling it again keeps the store,
  // so earlier values come back.
  void start() {
    restart();
    std::string error;
    ASSERT_TRUE(world_->load_scene_text(
        R"({"objects": [{"name": "Music", "components": [{"type": "AudioSource"}]},
                        {"name": "Horn", "components": [{"type": "AudioSource"}]},
                        {"name": "Steering", "components": [
                          {"type": "TouchDriving", "buttons": ["Left"], "wheel": "Wheel"}]},
                        {"name": "Left"}, {"name": "Wheel"}]})",
        "settings", &error))
        << error;
    // Naming the music source splits the two sounds into groups: "Music" follows the music volume
    // and "Horn" the effects volume.
    world_->system<Audio>().set_music_source(source("Music"));
    Settings::apply(*world_);
  }
  AudioSource* source(const char* name) {
    Object* o = world_->find(name);
    return o ? o->get_component<AudioSource>() : nullptr;
  }
  // The name must belong to a scene object with an AudioSource, since the pointer is used without
  // a check.
  float group(const char* name) { return world_->system<Audio>().group_volume(*source(name)); }
};

TEST_F(SettingsTest, EachSettingAppliesAtOnceIsStoredAndSurvivesARestart) {
  struct Case {
    K key;
    int value;
    // What the game shows of it; null where a headless run has nothing to show
    // (the window's fullscreen and vertical sync).
    std::function<bool(SettingsTest&)> applied;
  };
  // Volumes and look sensitivity are stored as percentages and applied as factors, so 40 becomes
  // 0.4 and 250 becomes 2.5. Each value differs from its default, or the check before the change
  // would fail.
  const Case cases[] = {
      {K::MasterVolume, 40,
       [](SettingsTest& t) { return t.world_->system<Audio>().master_volume() == 0.4f; }},
      {K::MusicVolume, 25,
       [](SettingsTest& t) { return t.group("Music") == 0.25f && t.group("Horn") == 1.0f; }},
      {K::EffectsVolume, 60,
       [](SettingsTest& t) { return t.group("Horn") == 0.6f && t.group("Music") == 1.0f; }},
      {K::LookSensitivity, 250,
       [](SettingsTest& t) { return t.world_->app().look_sensitivity == 2.5f; }},
      {K::InvertY, 1, [](SettingsTest& t) { return t.world_->app().invert_look_y; }},
      // The player's quality is drawn whatever the game asks for (a level asks for 0).
      {K::RenderQuality, 4,
       [](SettingsTest& t) {
         // The game's own level is set to 0 so that a result of 4 can only come from the player's
         // choice.
         t.world_->app().quality_level = 0;
         return t.world_->app().effective_quality() == 4;
       }},
      {K::OnScreenControls, int(OnScreenControls::Mode::Never),
       [](SettingsTest& t) { return !t.world_->app().on_screen_controls_shown; }},
      {K::TouchSteering, 1,
       [](SettingsTest& t) {
         // With the wheel chosen the "Left" button is hidden, and the world's find no longer
         // returns it.
         return t.world_->find_component<TouchDriving>()->wheel_shown() && !t.world_->find("Left");
       }},
      {K::Fullscreen, 1, nullptr},
      {K::VSync, 0, nullptr},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(Settings::range(c.key).store_key);
    start();
    ASSERT_EQ(Settings::get(*world_, c.key), Settings::range(c.key).fallback);
    if (c.applied) {
      // Without this check a setting that does nothing could pass, because its default already
      // looked right.
      ASSERT_FALSE(c.applied(*this)) << "the default already shows it";
    }
    EXPECT_EQ(Settings::set(*world_, c.key, c.value), c.value);
    if (c.applied) {
      EXPECT_TRUE(c.applied(*this)) << "applied at once";
    }
    EXPECT_FALSE(store().has_pending()) << "stored";
    // The new world knows the value only through the store, so the checks below cover reading and
    // applying it at a start.
    start();
    EXPECT_EQ(Settings::get(*world_, c.key), c.value) << "restored";
    if (c.applied) {
      EXPECT_TRUE(c.applied(*this)) << "applied at the start";
    }
    // The store lasts through the whole loop, so each setting is put back. A music volume left at
    // 25 would break the effects case, which expects "Music" at 1.0.
    Settings::set(*world_, c.key, Settings::range(c.key).fallback);
  }
}

TEST_F(SettingsTest, ValuesOutOfRangeAreClampedAndStoredBack) {
  // The return value is the one kept after clamping, here 100 instead of 140.
  EXPECT_EQ(Settings::set(*world_, K::MusicVolume, 140), 100);
  EXPECT_EQ(Settings::set(*world_, K::LookSensitivity, 0), 10);
  EXPECT_EQ(Settings::set(*world_, K::RenderQuality, -7), Settings::QUALITY_AUTO);

  // Values a store may hold from elsewhere (an edited or damaged file).
  store().set("Settings.MasterVolume", 250);
  store().set("Settings.LookSensitivity", -5);
  store().set("Settings.InvertY", 7);
  store().set("Settings.RenderQuality", 9);
  store().set("Settings.OnScreenControls", -3);
  store().set("Settings.TouchSteering", 2);
  // Direct writes to the store wait for a flush, and the next start has to find them in the file.
  ASSERT_TRUE(store().flush());
  // Capturing begins before the start because the warnings are logged while it reads the bad
  // values.
  Log::start_capture();
  Log::clear_capture();
  start();
  // Each value is clamped first and converted after: 250 becomes 100 and then 1.0, and the
  // sensitivity of -5 becomes 10 and then 0.1.
  EXPECT_EQ(world_->system<Audio>().master_volume(), 1.0f);
  EXPECT_EQ(world_->app().look_sensitivity, 0.1f);
  EXPECT_TRUE(world_->app().invert_look_y);
  EXPECT_EQ(world_->app().player_quality, 5);
  EXPECT_EQ(world_->system<OnScreenControls>().mode(), OnScreenControls::Mode::Automatic);
  EXPECT_TRUE(Log::contains(LogLevel::Warning, "\"Settings.MasterVolume\" holds 250"));
  // The world is destroyed before the file is opened again, so the checks see what the finished
  // run left on disk.
  world_.reset();
  Store file(data_ / StoreSystem::FILE_NAME);
  EXPECT_EQ(file.get("Settings.MasterVolume"), 100);
  EXPECT_EQ(file.get("Settings.LookSensitivity"), 10);
  EXPECT_EQ(file.get("Settings.InvertY"), 1);
  EXPECT_EQ(file.get("Settings.RenderQuality"), 5);
  EXPECT_EQ(file.get("Settings.OnScreenControls"), 0);
  EXPECT_EQ(file.get("Settings.TouchSteering"), 1);
}

}  // namespace
}  // namespace wh::test
