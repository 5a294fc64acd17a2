// A soak run: the autopilot plays every playable level and tour, again and
// again in one world, and each loop prints its peak memory and frame cost.
#include <sys/resource.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <ctime>
#include <vector>

#include "app/autopilot/autopilot.hpp"
#include "app/runner.hpp"
#include "flow/level_content.hpp"
#include "flow/preferences.hpp"
#include "platform/core/world.hpp"

namespace wh {
namespace {

using SteadyClock = std::chrono::steady_clock;
constexpr float SOAK_FRAME = 1.0f / 60.0f;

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

// The frame cost is this thread's processor time: other work on the machine
// does not count, as it would in wall time.
double thread_seconds() {
  timespec t{};
  clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
  return double(t.tv_sec) + double(t.tv_nsec) * 1e-9;
}

// The median, not the mean: a frame that waited for the machine counts once.
double median(std::vector<double>& v) {
  if (v.empty()) return 0;
  std::nth_element(v.begin(), v.begin() + long(v.size() / 2), v.end());
  return v[v.size() / 2];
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

int Runner::run_soak() {
  const std::vector<SoakLevel> levels = playable_levels(*world_);
  if (levels.empty()) {
    std::fprintf(stderr, "wildhaul: no playable level in the gameplay scene\n");
    return 1;
  }
  Autopilot& autopilot = world_->system<Autopilot>();
  const auto start = SteadyClock::now();
  int failures = 0;
  for (int loop = 1;; ++loop) {
    std::vector<double> frame_s;
    frame_s.reserve(1 << 15);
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
      while (!autopilot.done() && !world_->app().quit_requested) {
        const double t0 = thread_seconds();
        world_->step(SOAK_FRAME);
        frame_s.push_back(thread_seconds() - t0);
      }
      if (!autopilot.succeeded()) ++failed;
    }
    failures += failed;
    const double minutes = std::chrono::duration<double>(SteadyClock::now() - start).count() / 60.0;
    std::printf(
        "soak loop=%d levels=%zu failed=%d frames=%ld frame_ms=%.3f peak_rss_mb=%.1f "
        "rss_mb=%.1f minutes=%.2f\n",
        loop, levels.size(), failed, long(frame_s.size()), 1000.0 * median(frame_s), peak_mb(),
        resident_mb(), minutes);
    std::fflush(stdout);
    if (minutes >= options_.soak_minutes || world_->app().quit_requested) break;
  }
  return failures ? 1 : 0;
}

}  // namespace wh
