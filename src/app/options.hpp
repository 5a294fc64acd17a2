#pragma once
// Command-line options of the wildhaul program.
#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>

namespace wh {

struct Options {
  bool headless = false;
  std::optional<long> frames;  // stop after this many frames
  uint64_t seed = 1;
  std::filesystem::path data_dir;
  std::filesystem::path content_dir;
  std::string scene;  // start scene; empty: build index 0
  std::optional<int> level;
  std::optional<int> tour;
  bool autoplay = false;
  std::optional<int> last_level;  // autoplay from the first screen: stop after this story level
  float speed = 1.0f;             // headless: multiples of real time, 0 = as fast as possible
  std::filesystem::path screenshot;
  std::filesystem::path record;   // write this run's input record here
  std::filesystem::path replay;   // play this input record (headless) instead
  bool scratch_data_dir = false;  // a replay without --data-dir: a fresh folder, removed after
  float soak_minutes = 0;         // > 0: the autopilot plays every playable level in a loop
  std::string command;            // "play" or "analytics"
};

// Fills `options`; returns -1 to go on, or the exit code (0 for --help, 2 for bad usage).
int parse_options(int argc, char** argv, Options& options);
std::string usage();
// The XDG data directory of the game ($XDG_DATA_HOME/wildhaul or ~/.local/share/wildhaul).
std::filesystem::path default_data_dir();
// The installed or source content directory.
std::filesystem::path default_content_dir(const char* argv0);

}  // namespace wh
