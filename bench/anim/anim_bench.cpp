// Cost of animation per frame: 30 walking figures of primitive parts, each
// with the player's controller in its walk state (state machine, the walk
// clip on ten parts, no IK), stepped through the whole world frame.
#include <benchmark/benchmark.h>

#include <string>
#include <vector>

#include "platform/anim/animator.hpp"
#include "platform/core/log.hpp"
#include "platform/core/world.hpp"

namespace wh {
namespace {

// The parts the humanoid clips name, as a small tree under `root`.
void build_figure(World& world, Object* root) {
  Object* hips = world.create_object("Hips", root);
  hips->node().set_local_position({0, 1, 0});
  world.create_object("LeftLeg", hips)->node().set_local_position({-0.15f, 0, 0});
  world.create_object("RightLeg", hips)->node().set_local_position({0.15f, 0, 0});
  Object* spine = world.create_object("Spine", hips);
  spine->node().set_local_position({0, 0.1f, 0});
  world.create_object("Head", spine)->node().set_local_position({0, 0.6f, 0});
  for (const char* side : {"Left", "Right"}) {
    Object* arm = world.create_object(std::string(side) + "Arm", spine);
    arm->node().set_local_position({side[0] == 'L' ? -0.25f : 0.25f, 0.5f, 0});
    Object* fore = world.create_object(std::string(side) + "ForeArm", arm);
    fore->node().set_local_position({0, -0.3f, 0});
    world.create_object(std::string(side) + "Hand", fore)->node().set_local_position({0, -0.3f, 0});
  }
}

void anim_30_animators_frame(benchmark::State& state) {
  Log::set_stderr(false);
  World world(WorldConfig{WH_CONTENT_DIR, "/tmp", 1, true});
  for (int i = 0; i < 30; ++i) {
    Object* figure = world.create_object("Figure" + std::to_string(i));
    figure->node().set_local_position({float(i), 0, 0});
    build_figure(world, figure);
    Animator* a = figure->add_component<Animator>();
    a->controller = "player";
    a->set_float("HorizontalSpeed", 2.0f + 0.02f * float(i));
  }
  std::vector<Animator*> animators;
  for (Object* r : world.roots()) animators.push_back(r->get_component<Animator>());
  for (int i = 0; i < 60; ++i) world.step(1.0f / 60);
  for (Animator* a : animators)
    if (!a->current_state_info().is_name("Walk")) state.SkipWithError("a figure is not walking");
  for (auto _ : state) world.step(1.0f / 60);
}
BENCHMARK(anim_30_animators_frame)->Name("anim_30_animators_frame");

}  // namespace
}  // namespace wh
