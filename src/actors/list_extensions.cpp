/*
 * Supplies the index behind the header's template, which therefore needs neither the world nor the
 * log.
 */
#include "actors/list_extensions.hpp"

#include "platform/core/log.hpp"
#include "platform/core/world.hpp"

namespace wh {

int ListExtensions::random_index(std::size_t count) {
  if (count == 0) {
    Log::error("GetRandomElement: the list is empty");
    return -1;
  }
  // The upper end is excluded, so a count of 3 gives 0, 1 or 2.
  return world().random().range(0, int(count));
}

}  // namespace wh
