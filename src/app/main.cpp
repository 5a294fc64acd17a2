// wildhaul: opens a window and plays, or runs headless for tests and benches.
#include "app/options.hpp"
#include "app/runner.hpp"

int main(int argc, char** argv) {
  wh::Options options;
  const int parsed = wh::parse_options(argc, argv, options);
  if (parsed >= 0) return parsed;
  wh::Runner runner(options);
  return runner.run();
}
