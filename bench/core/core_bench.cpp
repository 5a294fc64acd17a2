// Costs of the core frame: idle objects, update hooks, delayed calls,
// sequences, and loading a large scene file.
#include <benchmark/benchmark.h>

#include <memory>
#include <string>
#include <vector>

#include "plain_updater.hpp"
#include "platform/core/log.hpp"
#include "platform/core/sequence.hpp"
#include "platform/core/world.hpp"

namespace wh {
namespace {

class Spinner : public Component {
  WH_COMPONENT(Spinner)
 public:
  Work work;
  void update() override { work.run(time().delta_time()); }
};
WH_REGISTER_COMPONENT(Spinner)

class Quiet : public Component {
  WH_COMPONENT(Quiet)
 public:
  int value = 0;
  void describe(Fields& f) override { f("value", value); }
  static void register_operations(Operations<Quiet>& ops) { ops.add("Tick", &Quiet::Tick); }
  void Tick() { ++value; }
  Sequence waiting() {
    for (;;) co_await wait(1e6f);
  }
};
WH_REGISTER_COMPONENT(Quiet)

WorldConfig config() {
  return WorldConfig{"/nonexistent", "/tmp", 1, true};
}

void core_frame_10k_objects_1k_updating(benchmark::State& state) {
  Log::set_stderr(false);
  World world(config());
  for (int i = 0; i < 10000; ++i) {
    Object* o = world.create_object("o" + std::to_string(i));
    if (i % 10 == 0)
      o->add_component<Spinner>();
    else
      o->add_component<Quiet>();
  }
  world.step(1.0f / 60);
  for (auto _ : state) world.step(1.0f / 60);
}
BENCHMARK(core_frame_10k_objects_1k_updating)->Name("core_frame_10k_objects_1k_updating");

// The same one in ten updating among more objects: the cost per updating object should
// not grow with the count.
void core_frame_objects_one_in_ten_updating(benchmark::State& state) {
  Log::set_stderr(false);
  World world(config());
  const int n = int(state.range(0));
  for (int i = 0; i < n; ++i) {
    Object* o = world.create_object("o" + std::to_string(i));
    if (i % 10 == 0)
      o->add_component<Spinner>();
    else
      o->add_component<Quiet>();
  }
  world.step(1.0f / 60);
  for (auto _ : state) world.step(1.0f / 60);
  state.counters["per_updating"] = benchmark::Counter(
      double(n / 10), benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
}
BENCHMARK(core_frame_objects_one_in_ten_updating)->Arg(10000)->Arg(100000)->Arg(1000000);

// The plain loop the update pass is measured against: 1,000 virtual calls
// doing the same work, on objects laid out on the heap as the world lays out
// its components (each object, its component and its component list; one in
// ten updating), through a type defined in another file so the compiler
// cannot see past the call.
void core_virtual_loop_1k(benchmark::State& state) {
  std::vector<std::unique_ptr<PlainUpdater>> items;
  std::vector<std::unique_ptr<char[]>> others;
  std::vector<PlainUpdater*> list;
  for (int i = 0; i < 10000; ++i) {
    others.push_back(std::make_unique<char[]>(sizeof(Object)));
    if (i % 10 == 0) {
      items.push_back(make_plain_updater());
      list.push_back(items.back().get());
    } else {
      others.push_back(std::make_unique<char[]>(sizeof(Quiet)));
    }
    others.push_back(std::make_unique<char[]>(sizeof(void*)));
  }
  float dt = 1.0f / 60;
  for (auto _ : state) {
    for (PlainUpdater* p : list) p->update(dt);
    benchmark::DoNotOptimize(dt);
    benchmark::ClobberMemory();
  }
}
BENCHMARK(core_virtual_loop_1k)->Name("core_virtual_loop_1k");

void core_frame_1k_delayed_1k_sequences(benchmark::State& state) {
  Log::set_stderr(false);
  World world(config());
  for (int i = 0; i < 1000; ++i) {
    Quiet* q = world.create_object("q" + std::to_string(i))->add_component<Quiet>();
    q->invoke("Tick", 1e6f + float(i));
    q->start_sequence(q->waiting());
  }
  world.step(1.0f / 60);
  for (auto _ : state) world.step(1.0f / 60);
}
BENCHMARK(core_frame_1k_delayed_1k_sequences)->Name("core_frame_1k_delayed_1k_sequences");

std::string big_scene() {
  std::string s = R"({"objects": [)";
  for (int i = 0; i < 5000; ++i) {
    if (i) s += ",";
    s += R"({"name": "o)" + std::to_string(i) + R"(", "position": [1, 2, 3], "components": [)";
    s += R"({"type": "Quiet", "value": 1}, {"type": "Quiet"}, {"type": "Quiet", "value": 3}]})";
  }
  return s + "]}";
}

void core_load_scene_5k_objects(benchmark::State& state) {
  Log::set_stderr(false);
  const std::string text = big_scene();
  World world(config());
  for (auto _ : state) {
    if (!world.load_scene_text(text, "big")) state.SkipWithError("the scene did not load");
  }
}
BENCHMARK(core_load_scene_5k_objects)
    ->Name("core_load_scene_5k_objects")
    ->Unit(benchmark::kMillisecond);

// Loading and unloading scenes of many objects, as roots side by side ("flat") or as the
// children of one root ("wide"): the time per object stays the same as the count grows.
std::string many_objects(int n, bool wide) {
  std::string s = wide ? R"({"objects": [{"name": "Parent", "children": [)" : R"({"objects": [)";
  for (int i = 0; i < n; ++i) {
    if (i) s += ",";
    s += R"({"name": "o)" + std::to_string(i) + R"(", "components": [{"type": "Quiet"}]})";
  }
  return s + (wide ? "]}]}" : "]}");
}

constexpr const char* EMPTY_SCENE = R"({"objects": []})";

void core_scene_objects(benchmark::State& state, bool unload) {
  Log::set_stderr(false);
  const int n = int(state.range(0));
  const std::string text = many_objects(n, state.range(1) != 0);
  World world(config());
  for (auto _ : state) {
    if (unload) {
      state.PauseTiming();
      world.load_scene_text(text, "many");
      state.ResumeTiming();
      world.load_scene_text(EMPTY_SCENE, "empty");
    } else {
      world.load_scene_text(text, "many");
      state.PauseTiming();
      world.load_scene_text(EMPTY_SCENE, "empty");
      state.ResumeTiming();
    }
  }
  state.counters["per_object"] = benchmark::Counter(
      double(n), benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
}

void core_unload_scene(benchmark::State& state) {
  core_scene_objects(state, true);
}
void core_load_scene(benchmark::State& state) {
  core_scene_objects(state, false);
}
// {objects, wide}
BENCHMARK(core_unload_scene)
    ->ArgsProduct({{10000, 100000}, {0, 1}})
    ->Unit(benchmark::kMillisecond)
    ->MinTime(0.2);
BENCHMARK(core_load_scene)
    ->ArgsProduct({{10000, 100000}, {0, 1}})
    ->Unit(benchmark::kMillisecond)
    ->MinTime(0.2);

}  // namespace
}  // namespace wh
