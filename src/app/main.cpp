// wildhaul: opens a window and plays, or runs headless for tests and benches.
#include <malloc.h>

#include <iostream>

#include "app/options.hpp"
#include "app/runner.hpp"
#include "platform/services/analytics.hpp"

int main(int argc, char** argv) {
  // A scene load makes tens of megabytes of small objects: growing the heap 16 MB at a
  // time instead of 128 kB saves hundreds of calls into the kernel during the load.
  mallopt(M_TOP_PAD, 16 << 20);
  wh::Options options;
  const int parsed = wh::parse_options(argc, argv, options);
  if (parsed >= 0) return parsed;
  if (options.command == "analytics")
    return wh::print_analytics(options.data_dir, std::cout) < 0 ? 1 : 0;
  wh::Runner runner(options);
  return runner.run();
}
