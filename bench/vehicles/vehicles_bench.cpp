// Twenty cars driving in circles on flat ground: the cost of one fixed step
// of their drive controllers alone (gearbox, engine, effects, input, torque
// split, brakes, wheel models), and of a whole fixed step with the physics.
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "actors/car_controller.hpp"
#include "platform/core/log.hpp"
#include "platform/core/world.hpp"
#include "platform/input/input.hpp"

namespace fs = std::filesystem;

namespace wh {
namespace {

constexpr int VEHICLES = 20;
constexpr int COLUMNS = 5;
constexpr float SPACING = 60;  // metres between the circles the cars drive

fs::path content_dir() {
  if (const char* c = std::getenv("WH_CONTENT_DIR"); c && *c) return c;
  return WH_SOURCE_CONTENT;
}

std::string scene_text() {
  std::string objects;
  // 200 m ground tiles under the whole grid of circles.
  for (int x = -200; x <= 400; x += 200)
    for (int z = -200; z <= 400; z += 200)
      objects += R"({"name": "Tile)" + std::to_string(x) + "_" + std::to_string(z) +
                 R"(", "position": [)" + std::to_string(x) + ", -0.5, " + std::to_string(z) +
                 R"(], "components": [{"type": "BoxCollider", "size": [200, 1, 200]}]}, )";
  for (int i = 0; i < VEHICLES; ++i) {
    const float x = float(i % COLUMNS) * SPACING;
    const float z = float(i / COLUMNS) * SPACING;
    objects += R"({"name": "Car)" + std::to_string(i) + R"(", "template": "Car", "position": [)" +
               std::to_string(x) + ", 0.7, " + std::to_string(z) + "]}";
    if (i + 1 < VEHICLES) objects += ", ";
  }
  return R"({"objects": [)" + objects + "]}";
}

class Fleet {
 public:
  Fleet() {
    std::string pattern = (fs::temp_directory_path() / "wh-vehicles-bench-XXXXXX").string();
    if (!mkdtemp(pattern.data())) std::abort();
    data_dir_ = pattern;
    Log::set_stderr(false);
    WorldConfig config;
    config.content_dir = content_dir();
    config.data_dir = data_dir_;
    world_ = std::make_unique<World>(config);
    std::string error;
    if (!world_->load_scene_text(scene_text(), "vehicles-bench", &error)) {
      std::fprintf(stderr, "vehicles bench: %s\n", error.c_str());
      std::abort();
    }
    for (Object* root : world_->roots())
      if (auto* car = root->get_component<CarController>()) cars_.push_back(car);
    // Full throttle, full lock: every car drives its own circle.
    world_->system<Input>().script().set_axis("Vertical", 1);
    world_->system<Input>().script().set_axis("Horizontal", 1);
    for (int i = 0; i < 150; ++i) step();  // under way, up through the first gears
  }
  ~Fleet() {
    world_.reset();
    std::error_code ec;
    fs::remove_all(data_dir_, ec);
  }
  // One frame of exactly one fixed step: the controllers, then the physics.
  void step() { world_->step(Clock::FIXED_DELTA); }
  // The controllers' own work of one fixed step, without the physics.
  void controllers() {
    for (CarController* c : cars_) c->fixed_update();
  }
  size_t count() const { return cars_.size(); }
  bool driving() const {
    for (const CarController* c : cars_)
      if (c->speed < 1) return false;
    return true;
  }

 private:
  fs::path data_dir_;
  std::unique_ptr<World> world_;
  std::vector<CarController*> cars_;
};

void check(benchmark::State& state, const Fleet& fleet) {
  if (fleet.count() != VEHICLES) state.SkipWithError("the scene does not hold 20 cars");
  if (!fleet.driving()) state.SkipWithError("the cars are not driving");
}

void vehicles_20_controllers_step(benchmark::State& state) {
  Fleet fleet;
  check(state, fleet);
  for (auto _ : state) fleet.controllers();
  state.counters["vehicles"] = double(fleet.count());
}
BENCHMARK(vehicles_20_controllers_step)->Unit(benchmark::kMicrosecond);

void vehicles_20_with_physics_step(benchmark::State& state) {
  Fleet fleet;
  check(state, fleet);
  for (auto _ : state) fleet.step();
  check(state, fleet);
  state.counters["vehicles"] = double(fleet.count());
}
BENCHMARK(vehicles_20_with_physics_step)->Unit(benchmark::kMicrosecond);

}  // namespace
}  // namespace wh
