#pragma once
// A headless world for tests: a temporary data directory, the game's content
// directory, log capture, and helpers to load scene text and step frames.
#include <filesystem>
#include <string>
#include <string_view>

#include "platform/core/world.hpp"

namespace wh::test {

class TestWorld {
 public:
  explicit TestWorld(uint64_t seed = 1);
  // A world over another content folder (tests that write their own scenes).
  TestWorld(uint64_t seed, const std::filesystem::path& content);
  ~TestWorld();
  TestWorld(const TestWorld&) = delete;
  TestWorld& operator=(const TestWorld&) = delete;

  World& world() { return *world_; }
  World* operator->() { return world_.get(); }
  const std::filesystem::path& data_dir() const { return data_dir_; }

  // Loads scene text as the current scene; fails the test with the loader's message.
  void load(std::string_view json);
  // Loads scene text expecting a refusal; returns the message.
  std::string load_error(std::string_view json);
  // An active object by name or path; null (and a test failure) if absent.
  Object* get(std::string_view name_or_path);

  void step(int frames = 1, float dt = 1.0f / 60.0f);
  // Steps frames of `dt` until `seconds` of unscaled time have passed.
  void run_for(float seconds, float dt = 1.0f / 60.0f);

 private:
  std::filesystem::path data_dir_;
  std::unique_ptr<World> world_;
};

// The source tree's content directory (from WH_CONTENT_DIR, set by ctest).
std::filesystem::path content_dir();

}  // namespace wh::test
