/*
 * Gives each test a headless World over its own temporary data folder. The constructor starts log
 * capture and then the World; load, get and step work on it, and the destructor ends it before
 * deleting the folder.
 */
#include "support/test_world.hpp"

#include <gtest/gtest.h>

#include <cstdlib>

#include "platform/core/log.hpp"

namespace wh::test {
namespace {
// Tests never open a real audio device or need a display; ctest cannot pass
// more than one environment variable through gtest discovery, so the
// defaults are set here (an explicit setting in the environment wins).
[[maybe_unused]] const bool env_defaults = [] {
  setenv("SDL_AUDIODRIVER", "dummy", 0);
  setenv("SDL_VIDEODRIVER", "offscreen", 0);
  return true;
}();
}  // namespace

std::filesystem::path content_dir() {
  // A variable set to an empty string counts as unset.
  if (const char* c = std::getenv("WH_CONTENT_DIR"); c && *c) return c;
  return std::filesystem::current_path() / "content";
}

TestWorld::TestWorld(uint64_t seed) : TestWorld(seed, content_dir()) {}

TestWorld::TestWorld(uint64_t seed, const std::filesystem::path& content) {
  char tmpl[] = "/tmp/wildhaul-test-XXXXXX";
  const char* dir = mkdtemp(tmpl);
  // The destructor deletes only paths with the test prefix, so this fallback never gets /tmp
  // itself removed.
  data_dir_ = dir ? dir : "/tmp";
  Log::start_capture();
  // Drops lines left by earlier tests, before the World can log its own.
  Log::clear_capture();
  WorldConfig config;
  config.content_dir = content;
  config.data_dir = data_dir_;
  config.seed = seed;
  config.headless = true;
  world_ = std::make_unique<World>(config);
}

TestWorld::~TestWorld() {
  world_.reset();
  std::error_code ec;
  if (data_dir_.string().rfind("/tmp/wildhaul-test-", 0) == 0)
    std::filesystem::remove_all(data_dir_, ec);
}

void TestWorld::load(std::string_view json) {
  std::string error;
  // A failed ASSERT returns from load only; the calling test runs on.
  ASSERT_TRUE(world_->load_scene_text(json, "test-scene", &error)) << error;
}

std::string TestWorld::load_error(std::string_view json) {
  std::string error;
  EXPECT_FALSE(world_->load_scene_text(json, "test-scene", &error)) << "the scene loaded";
  return error;
}

Object* TestWorld::get(std::string_view name) {
  Object* o = world_->find(name);
  if (!o) ADD_FAILURE() << "no active object '" << name << "'";
  return o;
}

void TestWorld::step(int frames, float dt) {
  for (int i = 0; i < frames; ++i) world_->step(dt);
}

void TestWorld::run_for(float seconds, float dt) {
  // The small tolerance keeps a rounding shortfall from costing an extra frame: 0.5 seconds at a
  // dt of 0.25 is two steps.
  const double end = world_->clock().unscaled_time() + seconds - 1e-6;
  while (world_->clock().unscaled_time() < end) world_->step(dt);
}

}  // namespace wh::test
