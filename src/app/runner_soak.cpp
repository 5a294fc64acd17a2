// A soak run: the autopilot plays every playable level and tour, again and
// again in one world, and each loop prints its peak memory and frame cost.
#include <sys/resource.h>
#include <unistd.h>

#include <cstdio>
#include <vector>

#include "app/autopilot/autopilot.hpp"
#include "app/replay/soak_measure.hpp"
#include "app/runner.hpp"
#include "flow/level_content.hpp"
#include "flow/preferences.hpp"
#include "platform/core/world.hpp"

namespace wh {
namespace {

constexpr float SOAK_FRAME = 1.0f / 60.0f;
// Loops at each end of a soak measured in processor time whose lowest
// frame cost stands for that end.
constexpr int TIME_WINDOW = 3;

struct SoakLevel {
  bool tour = false;
  int index = 0;
};

// Story levels 1 to 10, then tours 0 to 4, each when its content is there.
std::vector<SoakLevel> playable_levels(World& world) {
  const LevelContent& content = LevelContent::of(world);
  std::vector<SoakLevel> out;
  for (int level = 1; level <= 10; ++level)
    if (content.story_playable(level)) out.push_back({false, level});
  for (int tour = 0; tour <= 4; ++tour)
    if (content.tour_playable(tour)) out.push_back({true, tour});
  return out;
}

double resident_mb() {
  long pages = 0, resident = 0;
  if (std::FILE* f = std::fopen("/proc/self/statm", "r")) {
    if (std::fscanf(f, "%ld %ld", &pages, &resident) != 2) resident = 0;
    std::fclose(f);
  }
  return double(resident) * double(sysconf(_SC_PAGESIZE)) / (1024.0 * 1024.0);
}

double peak_mb() {
  rusage usage{};
  getrusage(RUSAGE_SELF, &usage);
  return double(usage.ru_maxrss) / 1024.0;
}

}  // namespace

// The frame cost is the retired instructions of this thread where the
// processor counts them: that is the work, whatever else the machine runs,
// and the last loop is compared with the first. Elsewhere it is this
// thread's processor time, which other work on the machine inflates (shared
// caches and memory), a level or a loop at a time; then each end of the
// soak takes every level at its lowest in the first or last three loops.
int Runner::run_soak() {
  const std::vector<SoakLevel> levels = playable_levels(*world_);
  if (levels.empty()) {
    std::fprintf(stderr, "wildhaul: no playable level in the gameplay scene\n");
    return 1;
  }
  const InstructionCounter counter;
  const char* unit = counter.available() ? "kinstr" : "ms";
  if (counter.available())
    std::printf(
        "soak: frame cost in thousands of retired instructions (user space, this thread); the "
        "last loop against the first\n");
  else
    std::printf(
        "soak: no instruction counter (%s): frame cost in processor ms of this thread; each "
        "level's lowest in the last %d loops against its lowest in the first %d\n",
        counter.why_not().c_str(), TIME_WINDOW, TIME_WINDOW);
  Autopilot& autopilot = world_->system<Autopilot>();
  const double start = wall_seconds();
  std::vector<SoakLoop> loops;
  for (int loop = 1;; ++loop) {
    LoopSamples samples;
    int failed = 0;
    for (const SoakLevel& level : levels) {
      Preferences& prefs = Preferences::Instance();
      prefs.set_Mode(level.tour ? 1 : 0);
      if (level.tour)
        prefs.set_CurTourLevel(level.index);
      else
        prefs.set_Level(level.index);
      autopilot.restart({.from_first_screen = false});
      std::string error;
      if (!world_->load_scene_now("GamePlay", &error)) {
        std::fprintf(stderr, "wildhaul: %s\n", error.c_str());
        return 1;
      }
      samples.begin_level();
      while (!autopilot.done() && !world_->app().quit_requested) {
        const uint64_t i0 = counter.read();
        const double w0 = wall_seconds(), c0 = thread_cpu_seconds();
        world_->step(SOAK_FRAME);
        const double c1 = thread_cpu_seconds(), w1 = wall_seconds();
        samples.add_frame(double(counter.read() - i0), c1 - c0, w1 - w0);
      }
      if (!autopilot.succeeded()) ++failed;
    }
    const double cpu_ms = 1000.0 * samples.cpu_s();
    SoakLoop figures;
    figures.failed = failed;
    figures.peak_mb = peak_mb();
    if (counter.available()) figures.cost = samples.work() / 1000.0;
    if (!counter.available()) {
      figures.cost = cpu_ms;
      for (double s : samples.level_cpu_s()) figures.level_cost.push_back(1000.0 * s);
      figures.level_frames = samples.level_frames();
    }
    loops.push_back(figures);
    const double minutes = (wall_seconds() - start) / 60.0;
    std::printf(
        "soak loop=%d levels=%zu failed=%d frames=%ld frame_cost=%.4g cost_unit=%s cpu_ms=%.4f "
        "wall_ms=%.4f peak_rss_mb=%.1f rss_mb=%.1f minutes=%.2f\n",
        loop, levels.size(), failed, samples.frames(), figures.cost, unit, cpu_ms,
        1000.0 * samples.wall_s(), figures.peak_mb, resident_mb(), minutes);
    std::fflush(stdout);
    if (minutes >= options_.soak_minutes || world_->app().quit_requested) break;
  }
  const SoakVerdict verdict = soak_verdict(loops, unit, counter.available() ? 1 : TIME_WINDOW);
  std::printf("%s\n", verdict.text.c_str());
  return verdict.ok ? 0 : 1;
}

}  // namespace wh
