#pragma once
// Writes the live state of a world: every object with its node and every
// component with its described fields, as JSON (for debugging and tests) or
// as a 64-bit hash (for determinism checks).
#include <cstdint>
#include <string>

namespace wh {

class World;

class StateWriter {
 public:
  static std::string dump_json(const World& world);
  static uint64_t hash(const World& world);
};

}  // namespace wh
