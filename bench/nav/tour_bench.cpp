// The crowd of a real tour against the physics of the same scene: the
// gameplay scene in tour 2 (the elephants), the group gathered round the
// teacher, one physics step and one crowd step (the children setting their
// destinations as they do every step, then Detour's update) measured apart.
#include <benchmark/benchmark.h>
#include <stdlib.h>

#include <filesystem>
#include <string>
#include <vector>

#include "flow/preferences.hpp"
#include "missions/children_ai.hpp"
#include "platform/core/log.hpp"
#include "platform/core/world.hpp"
#include "platform/nav/navigation.hpp"
#include "platform/physics/physics.hpp"

namespace wh {
namespace {

class TourScene {
 public:
  TourScene() {
    Log::set_stderr(false);
    char tmpl[] = "/tmp/wh-nav-bench-XXXXXX";
    data_ = mkdtemp(tmpl);
    world_ = std::make_unique<World>(WorldConfig{WH_CONTENT_DIR, data_, 1, true});
    Preferences::Instance().set_Mode(1);
    Preferences::Instance().set_CurTourLevel(2);
    if (!world_->load_scene_now("GamePlay", &error_)) return;
    for (int i = 0; i < 180; ++i) world_->step(1.0f / 60.0f);  // the group gathers
    for (Object* r : world_->roots()) r->get_components_in_children(children_);
  }
  ~TourScene() {
    world_.reset();
    std::filesystem::remove_all(data_);
  }
  World& world() { return *world_; }
  const std::string& error() const { return error_; }
  std::vector<ChildrenAI*>& children() { return children_; }

 private:
  std::string data_;
  std::unique_ptr<World> world_;
  std::string error_;
  std::vector<ChildrenAI*> children_;
};

void nav_tour_physics_step(benchmark::State& state) {
  TourScene scene;
  if (!scene.error().empty()) return state.SkipWithError(scene.error().c_str());
  Physics& physics = scene.world().system<Physics>();
  for (auto _ : state) physics.fixed_step(0.02f);
}

void nav_tour_crowd_step(benchmark::State& state) {
  TourScene scene;
  if (!scene.error().empty()) return state.SkipWithError(scene.error().c_str());
  Navigation& nav = scene.world().system<Navigation>();
  for (auto _ : state) {
    for (ChildrenAI* c : scene.children()) c->Move();
    nav.fixed_step(0.02f);
  }
  state.counters["children"] = double(scene.children().size());
}

BENCHMARK(nav_tour_physics_step);
BENCHMARK(nav_tour_crowd_step);

}  // namespace
}  // namespace wh
