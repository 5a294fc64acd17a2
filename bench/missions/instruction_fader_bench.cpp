// Frames of the instruction line typing and of a screen transition while they
// run: their cost, and the heap allocations they make per frame.
#include <benchmark/benchmark.h>

#include <string>

#include "flow/fader.hpp"
#include "missions/runtime_instruction.hpp"
#include "platform/core/log.hpp"
#include "platform/core/world.hpp"
#include "platform/ui/text.hpp"
#include "support/allocation_counter.hpp"

namespace wh {
namespace {

constexpr const char* SCENE = R"({"objects": [{"name": "Canvas", "components": [
    {"type": "Canvas"}, {"type": "Fader", "LeftGate": "Canvas/LeftGate",
     "RightGate": "Canvas/RightGate", "RadialImg": "Canvas/Radial", "FadeImg": "Canvas/Fade"}],
  "children": [
    {"name": "Fade", "active": false, "components": [{"type": "Image", "color": [0, 0, 0, 0]}]},
    {"name": "Radial", "active": false, "components": [{"type": "Image", "fillAmount": 0}]},
    {"name": "LeftGate", "active": false, "components": [{"type": "Image"}]},
    {"name": "RightGate", "active": false, "components": [{"type": "Image"}]},
    {"name": "Instruction", "position": [0, 255, 0], "components": [
      {"type": "RuntimeInstruction", "messagetext": "Canvas/Instruction/Line", "letterPause": 0.05},
      {"type": "AudioSource", "playOnAwake": false}],
     "children": [{"name": "Line", "components": [{"type": "Text"}]}]}]}]})";

// Every timed frame is one of a transition or a typing under way: when one
// ends, the next starts outside the timing (the typing after its panel has
// slid in), so no frame after the work has ended is counted.
void run_frames(benchmark::State& state, bool fade, bool type) {
  Log::set_stderr(false);
  World world(WorldConfig{"/nonexistent", "/tmp", 1, true});
  if (!world.load_scene_text(SCENE, "bench")) return state.SkipWithError("scene refused");
  constexpr float DT = 1.0f / 60;
  const Object* gate = world.find("Canvas")->find_child("LeftGate");
  const Text* line = world.find("Canvas")->find_child("Instruction/Line")->get_component<Text>();
  const std::string message(80, 'a');  // about the length of the game's instructions
  const auto start = [&] {
    if (fade) Fader::Instance->Fade(1, 0, 1, transition::gates);  // close 1 s, open 1 s
    if (type) {
      RuntimeInstruction::Instance->PrintInstruction(message, 1e6f);
      for (int i = 0; i < 61; ++i) world.step(DT);  // the panel slides in: typing starts
    }
  };
  const auto under_way = [&] {
    return fade ? gate->active_self() : line->text.size() < message.size();
  };
  start();
  long long allocations = 0;
  long frames = 0, runs = 1;
  for (auto _ : state) {
    if (!under_way()) {
      state.PauseTiming();
      start();
      ++runs;
      state.ResumeTiming();
    }
    const long long before = bench::allocation_count();
    world.step(DT);
    allocations += bench::allocation_count() - before;
    ++frames;
  }
  state.counters["allocs_per_frame"] = benchmark::Counter(double(allocations) / double(frames));
  state.counters["frames_per_run"] = benchmark::Counter(double(frames) / double(runs));
}

void fader_gates_frame(benchmark::State& s) {
  run_frames(s, true, false);
}
void instruction_typing_frame(benchmark::State& s) {
  run_frames(s, false, true);
}
BENCHMARK(fader_gates_frame)->Name("fader_gates_frame");
BENCHMARK(instruction_typing_frame)->Name("instruction_typing_frame");

}  // namespace
}  // namespace wh
