#pragma once
// Runs the game: makes the world, loads the first scene and steps frames,
// in a window or headless.
#include <memory>

#include "app/options.hpp"

namespace wh {

class World;

class Runner {
 public:
  explicit Runner(Options options);
  ~Runner();
  int run();

 private:
  bool open_world();
  int run_headless();
  void print_summary(double wall_seconds) const;

  Options options_;
  std::unique_ptr<World> world_;
  long frames_ = 0;
};

}  // namespace wh
