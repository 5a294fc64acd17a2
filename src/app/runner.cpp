#include "app/runner.hpp"

#include <sys/resource.h>

#include <chrono>
#include <cstdio>
#include <thread>

#include "platform/core/log.hpp"
#include "platform/core/world.hpp"

namespace wh {

Runner::Runner(Options options) : options_(std::move(options)) {}
Runner::~Runner() = default;

bool Runner::open_world() {
  std::error_code ec;
  std::filesystem::create_directories(options_.data_dir, ec);
  if (ec) {
    Log::error("cannot create the data directory {}: {}", options_.data_dir.string(), ec.message());
    return false;
  }
  Log::set_file(options_.data_dir / "wildhaul.log");
  WorldConfig config;
  config.content_dir = options_.content_dir;
  config.data_dir = options_.data_dir;
  config.seed = options_.seed;
  config.headless = options_.headless;
  world_ = std::make_unique<World>(config);
  world_->set_build_order(
      {"Consent", "Splash", "MainMenu", "LevelSelection", "LoadingScene", "GamePlay"});
  std::string first = options_.scene;
  if (first.empty()) first = world_->build_order().front();
  return world_->load_scene_now(first);
}

int Runner::run() {
  if (!open_world()) return 1;
  return run_headless();
}

int Runner::run_headless() {
  const float dt = 1.0f / 60.0f;
  const auto start = std::chrono::steady_clock::now();
  while (!world_->app().quit_requested && (!options_.frames || frames_ < *options_.frames)) {
    world_->step(dt);
    ++frames_;
    if (options_.speed > 0) {
      const auto due = start + std::chrono::duration<double>(frames_ * dt / options_.speed);
      std::this_thread::sleep_until(due);
    }
  }
  const double wall =
      std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
  print_summary(wall);
  return 0;
}

void Runner::print_summary(double wall) const {
  rusage usage{};
  getrusage(RUSAGE_SELF, &usage);
  const double sim = world_->clock().unscaled_time();
  std::printf(
      "summary frames=%ld sim_s=%.1f wall_s=%.2f speedup=%.1f load_ms=%.0f peak_rss_mb=%.0f\n",
      frames_, sim, wall, wall > 0 ? sim / wall : 0.0, 0.0, usage.ru_maxrss / 1024.0);
}

}  // namespace wh
