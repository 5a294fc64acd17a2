/*
 * Takes the readings of a soak run and judges them. The counter and clocks give raw values,
 * LoopSamples reduces a loop's frames to one median per level, and soak_verdict compares loops at
 * the start with loops at the end. Medians and lowest values keep single disturbed frames or loops
 * from deciding the result.
 */
#include "app/replay/soak_measure.hpp"

#include <linux/perf_event.h>
#include <sys/syscall.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <ctime>

namespace wh {

InstructionCounter::InstructionCounter() {
  perf_event_attr attr{};
  attr.type = PERF_TYPE_HARDWARE;
  // Tells the kernel which layout of the struct this is.
  attr.size = sizeof(attr);
  attr.config = PERF_COUNT_HW_INSTRUCTIONS;
  attr.exclude_kernel = 1;
  attr.exclude_hv = 1;
  // Thread 0 and processor -1: the calling thread, wherever it runs. `disabled` stays 0, so
  // counting starts at once.
  const long fd = syscall(SYS_perf_event_open, &attr, 0, -1, -1, PERF_FLAG_FD_CLOEXEC);
  if (fd < 0) {
    why_not_ = std::strerror(errno);
    return;
  }
  fd_ = int(fd);
  // A counter the system opens but never advances counts nothing.
  if (read() == 0) {
    // volatile keeps the compiler from dropping the loop, which is there to give the counter
    // something to count.
    volatile unsigned spin = 0;
    for (int i = 0; i < 1000; ++i) spin = spin + 1;
    if (read() == 0) {
      why_not_ = "the counter does not advance";
      close(fd_);
      // Makes available() false and keeps the destructor from closing it again.
      fd_ = -1;
    }
  }
}

InstructionCounter::~InstructionCounter() {
  if (fd_ >= 0) close(fd_);
}

// Gives 0 without a counter or when reading fails. The :: picks the system call over this method.
uint64_t InstructionCounter::read() const {
  uint64_t count = 0;
  if (fd_ < 0 || ::read(fd_, &count, sizeof(count)) != ssize_t(sizeof(count))) return 0;
  return count;
}

// Time spent asleep or waiting does not count.
double thread_cpu_seconds() {
  timespec t{};
  clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
  return double(t.tv_sec) + double(t.tv_nsec) * 1e-9;
}

// Setting the system's date does not move this clock. Its zero point is arbitrary, so only
// differences mean something.
double wall_seconds() {
  timespec t{};
  clock_gettime(CLOCK_MONOTONIC, &t);
  return double(t.tv_sec) + double(t.tv_nsec) * 1e-9;
}

void LoopSamples::begin_level() {
  levels_.emplace_back();
}

void LoopSamples::add_frame(double work, double cpu_s, double wall_s) {
  // Frames that come before any begin_level() form a level of their own.
  if (levels_.empty()) begin_level();
  levels_.back().push_back({work, cpu_s, wall_s});
  ++frames_;
}

namespace {

// Reorders `v`, so callers pass a scratch copy. An even count takes the upper middle: 1, 2, 3, 4
// gives 3.
double median(std::vector<double>& v) {
  if (v.empty()) return 0;
  std::nth_element(v.begin(), v.begin() + long(v.size() / 2), v.end());
  return v[v.size() / 2];
}

}  // namespace

// 100 frames with median 2 and 300 with median 4 give (200 + 1200) / 400 = 3.5.
double LoopSamples::weighted_median(double Frame::*field) {
  if (frames_ == 0) return 0;
  double sum = 0;
  std::vector<double> values;
  for (const std::vector<Frame>& level : levels_) {
    values.clear();
    for (const Frame& f : level) values.push_back(f.*field);
    sum += median(values) * double(level.size());
  }
  return sum / double(frames_);
}

// Entry for entry in step with level_frames(); a level without frames gives 0.
std::vector<double> LoopSamples::level_cpu_s() {
  std::vector<double> out, values;
  for (const std::vector<Frame>& level : levels_) {
    values.clear();
    for (const Frame& f : level) values.push_back(f.cpu_s);
    out.push_back(median(values));
  }
  return out;
}

std::vector<long> LoopSamples::level_frames() const {
  std::vector<long> out;
  for (const std::vector<Frame>& level : levels_) out.push_back(long(level.size()));
  return out;
}

namespace {

// The frame cost of loops [from, to): each level at its lowest, weighted by
// its frames in the last of them; the lowest loop where the loops' levels
// differ. `what` says which loops.
double window_cost(const std::vector<SoakLoop>& loops, size_t from, size_t to, std::string* what) {
  // Needs from < to.
  char text[64];
  if (to - from == 1) {
    std::snprintf(text, sizeof(text), "loop %zu", from + 1);
    *what = text;
    return loops[from].cost;
  }
  const SoakLoop& end = loops[to - 1];
  // Levels are matched by position, so every loop must have as many as the last one.
  bool by_level = !end.level_cost.empty() && end.level_frames.size() == end.level_cost.size();
  for (size_t i = from; i < to; ++i)
    by_level = by_level && loops[i].level_cost.size() == end.level_cost.size();
  // The fallback, kept when levels do not match or have no frames.
  double cost = loops[from].cost;
  for (size_t i = from; i < to; ++i) cost = std::min(cost, loops[i].cost);
  if (by_level) {
    double sum = 0;
    long frames = 0;
    for (size_t l = 0; l < end.level_cost.size(); ++l) {
      // Level costs 2, 5 in one loop and 3, 4 in the next, with equal frames, give (2 + 4) / 2 =
      // 3, though each loop alone costs 3.5.
      double lowest = end.level_cost[l];
      for (size_t i = from; i < to; ++i) lowest = std::min(lowest, loops[i].level_cost[l]);
      sum += lowest * double(end.level_frames[l]);
      frames += end.level_frames[l];
    }
    if (frames > 0) cost = sum / double(frames);
  }
  // [0, 3) is shown as loops 1-3.
  std::snprintf(text, sizeof(text), "%s loops %zu-%zu",
                by_level ? "each level's lowest in" : "the lowest of", from + 1, to);
  *what = text;
  return cost;
}

}  // namespace

SoakVerdict soak_verdict(const std::vector<SoakLoop>& loops, const char* unit, int window) {
  if (loops.empty()) return {false, "soak: FAIL: no loop finished"};
  const SoakLoop& first = loops.front();
  const SoakLoop& last = loops.back();
  // The two ends never overlap from two loops on: 5 loops with window 3 give n = 2, loops 1-2
  // against 4-5. A single loop is compared with itself. Raising `window` to 1 before the cast
  // keeps a negative one from turning huge.
  const size_t n = std::max<size_t>(1, std::min(size_t(std::max(window, 1)), loops.size() / 2));
  std::string first_what, last_what;
  const double first_cost = window_cost(loops, 0, n, &first_what);
  const double last_cost = window_cost(loops, loops.size() - n, loops.size(), &last_what);
  // For the text only; the check below multiplies and needs no division.
  const double ratio = first_cost > 0 ? last_cost / first_cost : 1.0;
  int failed = 0;
  for (const SoakLoop& l : loops) failed += l.failed;
  char line[512];
  std::string text;
  // Each broken rule adds its line, so one verdict can name several.
  if (failed > 0) {
    std::snprintf(line, sizeof(line), "soak: FAIL: %d level runs failed\n", failed);
    text += line;
  }
  // The first loop sets the measure whatever the window: from 400 MB, 415 passes and 425 fails.
  if (last.peak_mb > 1.05 * first.peak_mb) {
    std::snprintf(line, sizeof(line),
                  "soak: FAIL: peak memory %.1f MB at the end, %.1f MB after the first loop "
                  "(limit 1.05x)\n",
                  last.peak_mb, first.peak_mb);
    text += line;
  }
  // A start of 2.0 lets 2.1 pass and fails 2.3.
  if (last_cost > 1.1 * first_cost) {
    std::snprintf(line, sizeof(line),
                  "soak: FAIL: frame cost %.4g %s at the end (%s), %.4g %s at the start (%s): "
                  "%.3fx, limit 1.1x\n",
                  last_cost, unit, last_what.c_str(), first_cost, unit, first_what.c_str(), ratio);
    text += line;
  }
  if (!text.empty()) {
    // Drops the last line's newline.
    text.pop_back();
    return {false, text};
  }
  std::snprintf(line, sizeof(line),
                "soak: OK: %zu loops; peak memory %.1f -> %.1f MB; frame cost %.4g -> %.4g %s "
                "(%s -> %s: %.3fx)",
                loops.size(), first.peak_mb, last.peak_mb, first_cost, last_cost, unit,
                first_what.c_str(), last_what.c_str(), ratio);
  return {true, line};
}

}  // namespace wh
