// The gameplay scene as the game loads it: the scene file, its templates, the
// activation, and the first frame, in which the level manager switches on the
// root of the level to be played. "cold" parses every content file again (the
// first load of a run); "warm" finds them parsed (Next, restart, the next
// level). The counter load_ms is what the program's summary line reports.
#include <benchmark/benchmark.h>
#include <stdlib.h>

#include <filesystem>
#include <memory>
#include <string>

#include "flow/preferences.hpp"
#include "platform/core/log.hpp"
#include "platform/core/scene_loader.hpp"
#include "platform/core/world.hpp"

namespace wh {
namespace {

constexpr int TOUR = 0, STORY = 1;

class ScratchDir {
 public:
  ScratchDir() {
    char tmpl[] = "/tmp/wh-load-bench-XXXXXX";
    path_ = mkdtemp(tmpl);
  }
  ~ScratchDir() { std::filesystem::remove_all(path_); }
  const std::string& path() const { return path_; }

 private:
  std::string path_;
};

// Loads the gameplay scene in story level or tour `index` and runs its first frame.
void load_gameplay(benchmark::State& state, bool cold) {
  Log::set_stderr(false);
  const int mode = int(state.range(0)), index = int(state.range(1));
  ScratchDir data;
  double load_ms = 0;
  for (auto _ : state) {
    state.PauseTiming();
    if (cold) SceneLoader::forget_parsed_templates();
    auto world = std::make_unique<World>(WorldConfig{WH_CONTENT_DIR, data.path(), 1, true});
    Preferences& prefs = Preferences::Instance();
    prefs.set_Mode(mode == STORY ? 0 : 1);
    if (mode == STORY)
      prefs.set_Level(index);
    else
      prefs.set_CurTourLevel(index);
    state.ResumeTiming();
    std::string error;
    if (!world->load_scene_now("GamePlay", &error)) return state.SkipWithError(error.c_str());
    world->step(1.0f / 60.0f);
    load_ms += world->last_load_ms();
    state.PauseTiming();
    world.reset();
    state.ResumeTiming();
  }
  state.counters["load_ms"] = load_ms / double(state.iterations());
}

void load_gameplay_scene_cold(benchmark::State& state) {
  load_gameplay(state, true);
}
void load_gameplay_scene_warm(benchmark::State& state) {
  load_gameplay(state, false);
}

void cases(benchmark::internal::Benchmark* b) {
  b->ArgNames({"story", "n"});
  b->Args({STORY, 1})->Args({STORY, 2})->Args({STORY, 10})->Args({TOUR, 0});
  b->Unit(benchmark::kMillisecond)->MinTime(1.0);
}

BENCHMARK(load_gameplay_scene_cold)->Apply(cases);
BENCHMARK(load_gameplay_scene_warm)->Apply(cases);

}  // namespace
}  // namespace wh
