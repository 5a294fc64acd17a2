// Cost of the crowd per physics step: agents that follow a leader walking a
// circle on a yard of 80 x 80 m with fences in it, each setting its
// destination to the leader every step (as the school children do). Each
// iteration is one fixed step of the navigation service, so the crowd
// update it works out every few steps is spread over the steps between.
// The yard has no moving bodies to weigh this against; the crowd against
// the physics of the same scene is in tour_bench.cpp.
#include <benchmark/benchmark.h>

#include <nlohmann/json.hpp>

#include <cmath>
#include <string>
#include <vector>

#include "platform/core/log.hpp"
#include "platform/core/world.hpp"
#include "platform/nav/nav_mesh_agent.hpp"
#include "platform/nav/nav_mesh_surface.hpp"
#include "platform/nav/navigation.hpp"

namespace wh {
namespace {

using nlohmann::json;

json box(const std::string& name, float x, float y, float z, float sx, float sy, float sz) {
  return {{"name", name},
          {"position", {x, y, z}},
          {"scale", {sx, sy, sz}},
          {"components", {{{"type", "BoxCollider"}}}}};
}

std::string yard_scene(int agents) {
  json yard = {{"name", "Yard"}, {"children", {box("Floor", 0, -0.1f, 0, 80, 0.2f, 80)}}};
  for (int i = 0; i < 6; ++i)  // fences with gaps, across the yard
    yard["children"].push_back(box("Fence" + std::to_string(i), -25.0f + 10.0f * float(i), 1,
                                   float(i % 2 ? 8 : -8), 0.3f, 2, 40));
  json objs = {
      yard,
      {{"name", "Nav"}, {"components", {{{"type", "NavMeshSurface"}, {"sources", {"/Yard"}}}}}}};
  for (int i = 0; i < agents; ++i)
    objs.push_back(
        {{"name", "Agent" + std::to_string(i)},
         {"position", {-30.0f + float(i % 10) * 1.2f, 0, -30.0f + float(i / 10) * 1.2f}},
         {"components", {{{"type", "NavMeshAgent"}, {"speed", 3.0}, {"stoppingDistance", 2.0}}}}});
  return json{{"objects", objs}}.dump();
}

void crowd_step(benchmark::State& state, int agents) {
  Log::set_stderr(false);
  World world(WorldConfig{WH_CONTENT_DIR, "/tmp", 1, true});
  std::string error;
  if (!world.load_scene_text(yard_scene(agents), "nav-bench", &error)) {
    state.SkipWithError(error.c_str());
    return;
  }
  std::vector<NavMeshAgent*> crowd;
  for (int i = 0; i < agents; ++i)
    crowd.push_back(world.find("Agent" + std::to_string(i))->get_component<NavMeshAgent>());
  Navigation& nav = world.system<Navigation>();
  constexpr float DT = 0.02f;
  float t = 0;
  auto step = [&] {
    t += DT;
    const Vec3 leader(30.0f * std::cos(t * 0.1f), 0, 30.0f * std::sin(t * 0.1f));
    for (NavMeshAgent* a : crowd) a->set_destination(leader);
    nav.fixed_step(DT);
  };
  for (int i = 0; i < 500; ++i) step();  // under way, spread out
  for (auto _ : state) step();
  state.counters["agents"] = double(agents);
}

void nav_crowd_8_children_step(benchmark::State& state) {
  crowd_step(state, 8);
}
void nav_crowd_100_agents_step(benchmark::State& state) {
  crowd_step(state, 100);
}
// The zoo's mesh as a tour builds it: the world's scenery, the surface of
// the tour templates (cells of 0.5 m over 300 x 155 m).
struct ZooSurface {
  World world{WorldConfig{WH_CONTENT_DIR, "/tmp", 1, true}};
  NavMeshSurface* surface = nullptr;
  std::string error;
  ZooSurface() {
    Log::set_stderr(false);
    const json nav = {{"name", "Nav"},
                      {"active", false},
                      {"components",
                       {{{"type", "NavMeshSurface"},
                         {"sources", {"/World/Zoo"}},
                         {"boundsMin", {-61, -1, 236}},
                         {"boundsMax", {241, 4, 391}},
                         {"fastPartition", true},
                         {"cellSize", 0.5},
                         {"cellHeight", 0.1}}}}};
    const json doc = {{"objects", {{{"name", "World"}, {"template", "World"}}, nav}}};
    if (!world.load_scene_text(doc.dump(), "nav-bench", &error)) return;
    for (Object* r : world.roots())
      if (r->name() == "Nav") surface = r->get_component<NavMeshSurface>();
  }
};

void nav_zoo_mesh_gather(benchmark::State& state) {
  ZooSurface zoo;
  if (!zoo.surface) return state.SkipWithError(zoo.error.c_str());
  for (auto _ : state) benchmark::DoNotOptimize(zoo.surface->gather());
}

void nav_zoo_mesh_build(benchmark::State& state) {
  ZooSurface zoo;
  if (!zoo.surface) return state.SkipWithError(zoo.error.c_str());
  const NavGeometry g = zoo.surface->gather();
  const std::pair<Vec3, Vec3> bounds{zoo.surface->boundsMin, zoo.surface->boundsMax};
  int polygons = 0;
  for (auto _ : state) {
    std::string error;
    auto mesh = NavMesh::build(g, zoo.surface->settings(), &error, &bounds);
    polygons = mesh ? mesh->polygon_count() : 0;
  }
  state.counters["triangles"] = double(g.triangle_count());
  state.counters["polygons"] = polygons;
}
BENCHMARK(nav_zoo_mesh_gather)->Unit(benchmark::kMillisecond);
BENCHMARK(nav_zoo_mesh_build)->Unit(benchmark::kMillisecond);

BENCHMARK(nav_crowd_8_children_step);
BENCHMARK(nav_crowd_100_agents_step);

}  // namespace
}  // namespace wh
