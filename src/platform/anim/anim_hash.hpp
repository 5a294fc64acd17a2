#pragma once
// The one hash of animator parameter and state names: FNV-1a over the bytes
// of the name, 32 bits, read as a signed int. Game code keeps these as
// static constants and addresses animators by them instead of by text.
#include <cstdint>
#include <string_view>

namespace wh {

constexpr int animator_hash(std::string_view name) {
  uint32_t h = 2166136261u;
  for (char c : name) {
    h ^= static_cast<uint8_t>(c);
    h *= 16777619u;
  }
  return static_cast<int>(h);
}

}  // namespace wh
