#pragma once
// What a soak run measures in each loop (frame cost, memory) and its verdict
// over all loops.
#include <cstdint>
#include <string>
#include <vector>

namespace wh {

// Retired user-space instructions of the calling thread, from the
// processor's counters. Where the system gives no such counter (many virtual
// machines), available() is false and why_not() says what the system said.
class InstructionCounter {
 public:
  InstructionCounter();
  ~InstructionCounter();
  InstructionCounter(const InstructionCounter&) = delete;
  InstructionCounter& operator=(const InstructionCounter&) = delete;
  bool available() const { return fd_ >= 0; }
  const std::string& why_not() const { return why_not_; }
  uint64_t read() const;

 private:
  int fd_ = -1;
  std::string why_not_;
};

// Processor time of the calling thread, and a steady wall clock, in seconds.
double thread_cpu_seconds();
double wall_seconds();

// The per-frame samples of one soak loop, level by level.
class LoopSamples {
 public:
  void begin_level();
  void add_frame(double work, double cpu_s, double wall_s);
  long frames() const { return frames_; }
  // Each level's median frame, weighted by the level's frames: a slow frame
  // counts once, and a level that got slower counts by its share of the loop.
  double work() { return weighted_median(&Frame::work); }
  double cpu_s() { return weighted_median(&Frame::cpu_s); }
  double wall_s() { return weighted_median(&Frame::wall_s); }
  // Each level's median frame processor time, and its frames, in play order.
  std::vector<double> level_cpu_s();
  std::vector<long> level_frames() const;

 private:
  struct Frame {
    double work, cpu_s, wall_s;
  };
  double weighted_median(double Frame::*field);
  std::vector<std::vector<Frame>> levels_;
  long frames_ = 0;
};

struct SoakLoop {
  int failed = 0;      // level runs that failed in this loop
  double cost = 0;     // frame cost in the soak's measure
  double peak_mb = 0;  // peak resident memory of the process so far
  // Each level's frame cost and frames, in play order (may be left empty).
  std::vector<double> level_cost = {};
  std::vector<long> level_frames = {};
};

// A soak passes when no level run failed, the peak memory at the end is at
// most 1.05 times that after the first loop, and the last loop's frame cost
// is at most 1.1 times the first loop's. With `window` > 1 the first and the
// last loop's frame costs are each taken from that many loops at that end (at
// most half the loops each): every level at its lowest cost in them, weighted
// by its frames (or the lowest loop, when the loops' levels differ). A
// measure that other work on the machine can only make larger is then read
// where it was least disturbed. One line of text per broken rule says why,
// or one line says OK.
struct SoakVerdict {
  bool ok = false;
  std::string text;
};
SoakVerdict soak_verdict(const std::vector<SoakLoop>& loops, const char* unit, int window = 1);

}  // namespace wh
