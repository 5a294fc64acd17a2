// The crowd of a real tour against the physics of the same scene, both per
// fixed (physics) step, so a crowd that works only every few steps shows its
// cost spread over the steps in between.
//
// - nav_tour_physics_step / nav_tour_crowd_step: the gameplay scene in tour 2
//   (the elephants, 7 children), the group gathered round the standing
//   teacher; the physics step and the crowd step (the children setting their
//   destinations as they do every step, then the navigation service) called
//   on their own, again and again. Nothing else moves, so this physics step
//   is cheaper than the one of a running frame.
// - nav_tour_walk_crowd_step, nav_tour_stop_go_crowd_step and
//   nav_tour_stand_crowd_step: whole frames of the gameplay scene, one fixed
//   step each, with everything the scene runs (the live zoo's animals among
//   it). Walk: tour 3 (the giraffes, 8 children), the teacher's stick held
//   forward all along, so the group walks up the footpath after her. Stop and
//   go: the same with the stick held for 3 s and let go for 3 s in turn, so
//   the group walks, gathers, idles and sets off again. Stand: tour 2, the
//   teacher standing. Their time is the crowd (the children's Move and the
//   navigation service) per fixed step; the counter physics_ns is the physics
//   of the same steps, crowd_per_physics the ratio of the two and teacher_m
//   how far the teacher got.
#include <benchmark/benchmark.h>
#include <stdlib.h>

#include <chrono>
#include <filesystem>
#include <string>
#include <vector>

#include "flow/preferences.hpp"
#include "missions/children_ai.hpp"
#include "platform/core/log.hpp"
#include "platform/core/system.hpp"
#include "platform/core/world.hpp"
#include "platform/input/input.hpp"
#include "platform/nav/navigation.hpp"
#include "platform/physics/physics.hpp"

namespace wh {
namespace {

using Clock = std::chrono::steady_clock;

class TourScene {
 public:
  explicit TourScene(int tour) {
    Log::set_stderr(false);
    char tmpl[] = "/tmp/wh-nav-bench-XXXXXX";
    data_ = mkdtemp(tmpl);
    world_ = std::make_unique<World>(WorldConfig{WH_CONTENT_DIR, data_, 1, true});
    Preferences::Instance().set_Mode(1);
    Preferences::Instance().set_CurTourLevel(tour);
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
  TourScene scene(2);
  if (!scene.error().empty()) return state.SkipWithError(scene.error().c_str());
  Physics& physics = scene.world().system<Physics>();
  for (auto _ : state) physics.fixed_step(0.02f);
}

void nav_tour_crowd_step(benchmark::State& state) {
  TourScene scene(2);
  if (!scene.error().empty()) return state.SkipWithError(scene.error().c_str());
  Navigation& nav = scene.world().system<Navigation>();
  for (auto _ : state) {
    for (ChildrenAI* c : scene.children()) c->Move();
    nav.fixed_step(0.02f);
  }
  state.counters["children"] = double(scene.children().size());
}

// Clocks the fixed-step systems of a frame: the navigation service runs
// between the first two marks, physics between the last two.
struct StepTimes {
  std::vector<ChildrenAI*>* children = nullptr;
  Clock::time_point at[4];
  double crowd_ns = 0;
  double physics_ns = 0;
};

template <int ORDER_, int K>
class Mark : public System {
 public:
  explicit Mark(World&) {}
  int order() const override { return ORDER_; }
  void fixed_step(float) override {
    if (!times) return;
    if constexpr (K == 0) {
      // The children have just run their Move in the frame's fixed updates;
      // running it again costs the same and changes nothing, and counts it
      // with the crowd.
      const Clock::time_point t = Clock::now();
      for (ChildrenAI* c : *times->children) c->Move();
      times->crowd_ns += std::chrono::duration<double, std::nano>(Clock::now() - t).count();
    }
    times->at[K] = Clock::now();
    if constexpr (K == 1)
      times->crowd_ns +=
          std::chrono::duration<double, std::nano>(times->at[1] - times->at[0]).count();
    if constexpr (K == 3)
      times->physics_ns +=
          std::chrono::duration<double, std::nano>(times->at[3] - times->at[2]).count();
  }
  StepTimes* times = nullptr;
};
static_assert(Navigation::ORDER > -60 && Navigation::ORDER < -40);
using BeforeNav = Mark<-60, 0>;
using AfterNav = Mark<-40, 1>;
using BeforePhysics = Mark<-10, 2>;
using AfterPhysics = Mark<10, 3>;

// Whole frames of one fixed step each: `walk_steps` with the stick forward,
// then `stand_steps` without, in turn.
void tour_frames(benchmark::State& state, int tour, int walk_steps, int stand_steps) {
  TourScene scene(tour);
  if (!scene.error().empty()) return state.SkipWithError(scene.error().c_str());
  World& w = scene.world();
  StepTimes times;
  times.children = &scene.children();
  w.system<BeforeNav>().times = &times;
  w.system<AfterNav>().times = &times;
  w.system<BeforePhysics>().times = &times;
  w.system<AfterPhysics>().times = &times;
  Object* teacher = scene.children().empty() ? nullptr : scene.children()[0]->Teacher.get();
  if (!teacher) return state.SkipWithError("no teacher");
  const Vec3 start = teacher->node().position();
  int step = 0;
  for (auto _ : state) {
    const bool walk = step % (walk_steps + stand_steps) < walk_steps;
    w.system<Input>().script().set_axis("teachVert", walk ? 1.0f : 0.0f);
    const double before = times.crowd_ns;
    w.step(0.02f);
    state.SetIterationTime((times.crowd_ns - before) * 1e-9);
    ++step;
  }
  const Vec3 moved = teacher->node().position() - start;
  state.counters["teacher_m"] = glm::length(Vec2(moved.x, moved.z));
  const double steps = double(step ? step : 1);
  state.counters["physics_ns"] = times.physics_ns / steps;
  state.counters["crowd_per_physics"] =
      times.physics_ns > 0 ? times.crowd_ns / times.physics_ns : 0;
  state.counters["children"] = double(scene.children().size());
}

void nav_tour_walk_crowd_step(benchmark::State& state) {
  tour_frames(state, 3, 1, 0);
}
void nav_tour_stop_go_crowd_step(benchmark::State& state) {
  tour_frames(state, 3, 150, 150);
}
void nav_tour_stand_crowd_step(benchmark::State& state) {
  tour_frames(state, 2, 0, 1);
}
BENCHMARK(nav_tour_physics_step);
BENCHMARK(nav_tour_crowd_step);
// 30 s of the tour per run (1500 fixed steps).
BENCHMARK(nav_tour_walk_crowd_step)->UseManualTime()->Iterations(1500);
BENCHMARK(nav_tour_stop_go_crowd_step)->UseManualTime()->Iterations(1500);
BENCHMARK(nav_tour_stand_crowd_step)->UseManualTime()->Iterations(1500);

}  // namespace
}  // namespace wh
