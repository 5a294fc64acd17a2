#pragma once
// Runs the game: makes the world, loads the first scene and steps frames,
// in a window or headless.
#include <chrono>
#include <memory>
#include <string>
#include <vector>

#include "app/options.hpp"

namespace wh {

class World;
class RunRecorder;
class RunReplayer;

class Runner {
 public:
  explicit Runner(Options options);
  ~Runner();
  int run();

 private:
  bool open_world();
  bool open_display();
  bool level_available() const;
  bool load_first_scene();
  // Recording and replay of the run's input (app/replay).
  bool load_replay();
  bool start_recording();
  int end_record_and_replay();
  // Every playable level and tour by the autopilot, in a loop (runner_soak.cpp).
  int run_soak();
  int run_frames();
  // Seconds of game frame to step next: fixed headless, measured in a window.
  float next_frame_time();
  void pace_frame();
  void after_frame();
  bool save_screenshot();
  void print_summary(double wall_seconds) const;
  void print_frame_times();

  Options options_;
  std::unique_ptr<World> world_;
  std::unique_ptr<RunRecorder> recorder_;
  std::unique_ptr<RunReplayer> replayer_;
  long frames_ = 0;
  double gameplay_load_ms_ = -1;
  bool load_ms_due_ = false;  // read the load time again after the next frame
  std::string last_scene_;
  bool drawing_ = false;
  std::vector<float> frame_ms_;
  std::chrono::steady_clock::time_point last_frame_, next_frame_;
};

}  // namespace wh
