// The game's headless frame loop as the program runs it: level 1 straight from the
// gameplay scene, played to its end by the autopilot, at a fixed 1/60 s a frame.
// `headless_level1_frame_x10` plays the same level with nine more copies of the World
// template standing 5 km apart, far from everything that moves. Each iteration is one
// whole level in a new world; its time is the frame loop's processor time on this
// thread (the scene load is left out); `frame_us` is that per frame and
// `frame_median_us` the median frame, which a busy machine moves less.
#include <benchmark/benchmark.h>
#include <stdlib.h>
#include <time.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "app/autopilot/autopilot.hpp"
#include "flow/preferences.hpp"
#include "flow/settings.hpp"
#include "platform/core/log.hpp"
#include "platform/core/world.hpp"
#include "platform/render/renderer.hpp"

namespace fs = std::filesystem;

namespace wh {
namespace {

constexpr float FRAME = 1.0f / 60.0f;
constexpr long MAX_FRAMES = 60L * 60 * 10;  // a level that never ends stops here
constexpr int COPIES = 9;
constexpr float COPY_SPACING = 5000;

fs::path source_content() {
  if (const char* c = std::getenv("WH_CONTENT_DIR"); c && *c) return c;
  return WH_SOURCE_CONTENT;
}

double thread_seconds() {
  timespec t{};
  clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
  return double(t.tv_sec) + double(t.tv_nsec) * 1e-9;
}

fs::path make_temp_dir(const char* name) {
  std::string pattern = (fs::temp_directory_path() / name).string() + "-XXXXXX";
  if (!mkdtemp(pattern.data())) std::abort();
  return pattern;
}

// A content folder that is the source one (linked entry by entry) with a gameplay scene
// that holds `copies` more World templates.
class Content {
 public:
  explicit Content(int copies) : src_(source_content()) {
    if (copies == 0) return;
    dir_ = make_temp_dir("wh-app-bench-content");
    for (const auto& e : fs::directory_iterator(src_))
      if (e.path().filename() != "scenes")
        fs::create_directory_symlink(e.path(), dir_ / e.path().filename());
    fs::create_directory(dir_ / "scenes");
    for (const auto& e : fs::directory_iterator(src_ / "scenes"))
      if (e.path().filename() != "GamePlay.json")
        fs::create_symlink(e.path(), dir_ / "scenes" / e.path().filename());
    std::ifstream in(src_ / "scenes" / "GamePlay.json");
    nlohmann::json scene = nlohmann::json::parse(in);
    for (int k = 1; k <= copies; ++k)
      scene["objects"].push_back({{"name", "WorldCopy" + std::to_string(k)},
                                  {"template", "World"},
                                  {"position", {COPY_SPACING * float(k), 0, 0}}});
    std::ofstream(dir_ / "scenes" / "GamePlay.json") << scene.dump();
  }
  ~Content() {
    std::error_code ec;
    if (!dir_.empty()) fs::remove_all(dir_, ec);
  }
  fs::path path() const { return dir_.empty() ? src_ : dir_; }

 private:
  fs::path src_, dir_;
};

struct LevelRun {
  long frames = 0;
  double seconds = 0;  // frame loop, this thread's processor time
  std::vector<double> frame_s;
  bool completed = false;
  size_t objects = 0;
};

// What the program does for `--headless --level 1 --autoplay --speed 0`.
bool play_level1(const fs::path& content, LevelRun& run, std::string& error) {
  const fs::path data = make_temp_dir("wh-app-bench-data");
  {
    WorldConfig config;
    config.content_dir = content;
    config.data_dir = data;
    config.seed = 1;
    config.headless = true;
    World world(config);
    world.set_build_order(
        {"Consent", "Splash", "MainMenu", "LevelSelection", "LoadingScene", "GamePlay"});
    world.system<Renderer>().open(DisplayOptions{});
    Settings::apply(world);
    Autopilot& autopilot = world.system<Autopilot>();
    std::FILE* report = std::fopen("/dev/null", "w");
    autopilot.configure({.from_first_screen = false, .report = report});
    Preferences& prefs = Preferences::Instance();
    prefs.set_Mode(0);
    prefs.set_Level(1);
    if (world.load_scene_now("GamePlay", &error)) {
      run.frame_s.reserve(size_t(MAX_FRAMES));
      const double start = thread_seconds();
      double last = start;
      while (!autopilot.done() && !world.app().quit_requested && run.frames < MAX_FRAMES &&
             world.failed_load().empty()) {
        world.step(FRAME);
        const double now = thread_seconds();
        run.frame_s.push_back(now - last);
        last = now;
        ++run.frames;
      }
      run.seconds = last - start;
      run.objects = world.object_count();
      run.completed = autopilot.succeeded();
      if (!world.failed_load().empty()) error = world.failed_load();
    }
    std::fclose(report);
  }
  std::error_code ec;
  fs::remove_all(data, ec);
  return error.empty();
}

void headless_level1(benchmark::State& state, int copies) {
  Log::set_stderr(false);
  const Content content(copies);
  long frames = 0;
  size_t objects = 0;
  bool completed = true;
  std::vector<double> frame_s;
  for (auto _ : state) {
    LevelRun run;
    std::string error;
    if (!play_level1(content.path(), run, error)) {
      state.SkipWithError(error.c_str());
      return;
    }
    state.SetIterationTime(run.seconds);
    frames += run.frames;
    completed = completed && run.completed;
    objects = run.objects;
    frame_s.insert(frame_s.end(), run.frame_s.begin(), run.frame_s.end());
  }
  if (frame_s.empty()) {
    state.SkipWithError("no frame was played");
    return;
  }
  const double total = [&] {
    double s = 0;
    for (double f : frame_s) s += f;
    return s;
  }();
  std::nth_element(frame_s.begin(), frame_s.begin() + long(frame_s.size() / 2), frame_s.end());
  state.counters["frames"] = double(frames) / double(state.iterations());
  state.counters["frame_us"] = 1e6 * total / double(frames);
  state.counters["frame_median_us"] = 1e6 * frame_s[frame_s.size() / 2];
  state.counters["completed"] = completed ? 1 : 0;
  state.counters["objects"] = double(objects);  // at the level's end
}

void headless_level1_frame(benchmark::State& state) {
  headless_level1(state, 0);
}
void headless_level1_frame_x10(benchmark::State& state) {
  headless_level1(state, COPIES);
}
BENCHMARK(headless_level1_frame)->UseManualTime()->Iterations(3)->Unit(benchmark::kMillisecond);
BENCHMARK(headless_level1_frame_x10)->UseManualTime()->Iterations(3)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace wh
