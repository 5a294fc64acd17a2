// The level flow's per-frame cost: a gameplay scene with a running countdown,
// frame by frame, with every heap allocation counted; and one save of the
// saved progress (ten changed keys and a flush).
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <filesystem>
#include <iterator>
#include <string>

#include "flow/game_manager.hpp"
#include "flow/preferences.hpp"
#include "flow/timer.hpp"
#include "platform/core/log.hpp"
#include "platform/core/world.hpp"
#include "platform/store/store.hpp"
#include "platform/store/store_system.hpp"
#include "support/allocation_counter.hpp"

namespace wh {
namespace {

namespace fs = std::filesystem;

constexpr int FRAMES = 10000;

// A gameplay scene with one level, the countdown label, the panels and the
// minimap overlay; no templates, so the sound and ad managers stay absent.
const char* const SCENE = R"({"objects": [
  {"name": "Canvas", "components": [{"type": "Canvas"}], "children": [
    {"name": "pnGamePlay"}, {"name": "pnGameOver", "active": false},
    {"name": "pnLevelComplete", "active": false}, {"name": "pnPleaseWait"},
    {"name": "Countdown", "components": [{"type": "Timer", "timer": "Canvas/Countdown/Label",
       "TimeOverText": "Canvas/TimeOver"}],
     "children": [{"name": "Label", "components": [{"type": "Text", "text": "--:--"}]}]},
    {"name": "TimeOver", "active": false},
    {"name": "MapHolder", "children": [{"name": "Map"}, {"name": "Frame", "children": [
      {"name": "Overlay", "components": [{"type": "CanvasGroup"}]}]}]}]},
  {"name": "Managers", "components": [
    {"type": "GameManager", "pnGamePlay": "Canvas/pnGamePlay", "pnGameOver": "Canvas/pnGameOver",
     "pnLevelComplete": "Canvas/pnLevelComplete", "pnPleaseWait": "Canvas/pnPleaseWait",
     "Map": "Canvas/MapHolder/Map"},
    {"type": "LevelManager", "Levels": ["Level1"], "levelTime": [1000]}]},
  {"name": "Level1", "active": false}]})";

struct BenchWorld {
  BenchWorld() {
    char tmpl[] = "/tmp/wildhaul-bench-XXXXXX";
    dir = mkdtemp(tmpl);
    fs::create_directories(dir / "scenes");
    fs::create_directories(dir / "templates");
    Log::set_stderr(false);
    world = std::make_unique<World>(WorldConfig{dir, dir, 1, true});
  }
  ~BenchWorld() {
    world.reset();
    fs::remove_all(dir);
  }
  fs::path dir;
  std::unique_ptr<World> world;
};

void BM_RunningCountdownFrame(benchmark::State& state) {
  BenchWorld b;
  World& w = *b.world;
  if (!w.load_scene_text(SCENE, "bench")) {
    state.SkipWithError("the bench scene did not load");
    return;
  }
  for (int i = 0; i < 120; ++i) w.step(1.0f / 60);  // starts done, first growth of the tables
  Timer::Instance->StartTimer();
  for (int i = 0; i < 60; ++i) w.step(1.0f / 60);  // the label's slide has ended
  const long long before = bench::allocation_count();
  for (auto _ : state) w.step(1.0f / 60);
  const long long allocations = bench::allocation_count() - before;
  state.counters["allocations"] = double(allocations);
  state.counters["allocations_per_frame"] = double(allocations) / double(state.iterations());
  state.counters["seconds_left"] = Timer::Instance->totalTime;
}
BENCHMARK(BM_RunningCountdownFrame)->Iterations(FRAMES)->Unit(benchmark::kMicrosecond);

// The countdown's own step, without the rest of the frame.
void BM_CountdownUpdateOnly(benchmark::State& state) {
  BenchWorld b;
  World& w = *b.world;
  if (!w.load_scene_text(SCENE, "bench")) {
    state.SkipWithError("the bench scene did not load");
    return;
  }
  w.step(1.0f / 60);
  Timer& t = *Timer::Instance;
  t.startTimer = true;
  const long long before = bench::allocation_count();
  for (auto _ : state) {
    t.totalTime -= 1.0f / 60;
    t.UpdateLevelTimer(t.totalTime);
  }
  const long long allocations = bench::allocation_count() - before;
  state.counters["allocations"] = double(allocations);
}
BENCHMARK(BM_CountdownUpdateOnly)->Iterations(FRAMES)->Unit(benchmark::kNanosecond);

// One save of saved progress with all ten keys changed: ten rows written and
// flushed to the file in one transaction. Between saves (untimed) the file is
// given other values for every key, so each save has ten changed rows to write.
void BM_PreferencesWrite(benchmark::State& state) {
  BenchWorld b;
  Store& store = b.world->system<StoreSystem>().store();
  Preferences& p = Preferences::Instance();  // holds the values it loaded from now on
  static constexpr const char* KEYS[] = {
      "level",   "curtourlevel", "levelUnlock",  "score",        "rateUs",
      "control", "mode",         "sword1Unlock", "sword2Unlock", "quality"};
  int other = 100;
  long long allocations = 0;
  for (auto _ : state) {
    state.PauseTiming();
    ++other;
    for (const char* key : KEYS) store.set(key, other);
    store.flush();
    const long long before = bench::allocation_count();
    state.ResumeTiming();
    p.Save();
    allocations += bench::allocation_count() - before;
  }
  if (store.get("level", 0) != p.Level()) state.SkipWithError("the save did not reach the store");
  state.counters["rows_per_save"] = double(std::size(KEYS));
  state.counters["allocations_per_write"] = double(allocations) / double(state.iterations());
}
BENCHMARK(BM_PreferencesWrite)->Unit(benchmark::kMicrosecond);

}  // namespace
}  // namespace wh
