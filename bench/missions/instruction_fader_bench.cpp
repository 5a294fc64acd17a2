// Frames of the instruction line typing and of a screen transition once they
// have started: their cost, and the heap allocations they make per frame.
#include <benchmark/benchmark.h>

#include "flow/fader.hpp"
#include "missions/runtime_instruction.hpp"
#include "platform/core/log.hpp"
#include "platform/core/world.hpp"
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

void run_frames(benchmark::State& state, bool fade, bool type) {
  Log::set_stderr(false);
  World world(WorldConfig{"/nonexistent", "/tmp", 1, true});
  if (!world.load_scene_text(SCENE, "bench")) state.SkipWithError("scene refused");
  if (fade) Fader::Instance->Fade(1000, 1000, 1000, transition::gates);
  if (type) RuntimeInstruction::Instance->PrintInstruction(std::string(100000, 'a'), 1e6f);
  for (int i = 0; i < 120; ++i) world.step(1.0f / 60);  // past the slide in: typing runs
  const long long before = bench::allocation_count();
  long frames = 0;
  for (auto _ : state) {
    world.step(1.0f / 60);
    ++frames;
  }
  state.counters["allocs_per_frame"] =
      benchmark::Counter(double(bench::allocation_count() - before) / double(frames));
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
