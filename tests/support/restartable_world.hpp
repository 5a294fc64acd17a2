#pragma once
// A test fixture for a game that is started again over the same data folder,
// as the program is after a restart: `restart` makes a fresh World on the
// folder the test began with; the folder goes when the test ends.
#include <gtest/gtest.h>
#include <stdlib.h>

#include <filesystem>
#include <memory>

#include "platform/core/world.hpp"
#include "platform/store/store_system.hpp"
#include "support/test_world.hpp"

namespace wh::test {

class RestartableWorld : public ::testing::Test {
 public:
  void SetUp() override {
    char tmpl[] = "/tmp/wildhaul-test-XXXXXX";
    data_ = mkdtemp(tmpl);
  }
  void TearDown() override {
    world_.reset();
    std::filesystem::remove_all(data_);
  }
  // The old world is gone (and has flushed its store) before the new one starts.
  World& restart() {
    world_.reset();
    WorldConfig config;
    config.content_dir = content_dir();
    config.data_dir = data_;
    world_ = std::make_unique<World>(config);
    return *world_;
  }
  Store& store() { return world_->system<StoreSystem>().store(); }

  std::filesystem::path data_;
  std::unique_ptr<World> world_;
};

}  // namespace wh::test
