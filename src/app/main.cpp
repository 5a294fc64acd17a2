// wildhaul: opens a window and plays, or runs headless for tests and benches.
#include <iostream>

#include "app/options.hpp"
#include "app/runner.hpp"
#include "platform/services/analytics.hpp"

int main(int argc, char** argv) {
  wh::Options options;
  const int parsed = wh::parse_options(argc, argv, options);
  if (parsed >= 0) return parsed;
  if (options.command == "analytics")
    return wh::print_analytics(options.data_dir, std::cout) < 0 ? 1 : 0;
  wh::Runner runner(options);
  return runner.run();
}
