/*
 * Keeps one entry per pair of owner and name, made on the first set() or add() and dropped by
 * remove(). set() writes the readable value at once, while add() gathers into pending, which
 * becomes readable when latch() moves it into value.
 */
#include "platform/input/axis_registry.hpp"

#include <cmath>

namespace wh {

AxisRegistry::Entry& AxisRegistry::entry(const void* owner, std::string_view name) {
  for (Entry& e : entries_)
    if (e.owner == owner && e.name == name) return e;
  // Growing the vector can move the entries, so the returned reference is good only until the next
  // call.
  entries_.push_back({owner, std::string(name), 0.0f, false});
  return entries_.back();
}

void AxisRegistry::set(const void* owner, std::string_view name, float value, bool active) {
  Entry& e = entry(owner, name);
  e.value = value;
  e.active = active;
  e.movement = false;
}

void AxisRegistry::add(const void* owner, std::string_view name, float delta, bool active) {
  Entry& e = entry(owner, name);
  e.pending += delta;
  e.active = active;
  e.movement = true;
}

void AxisRegistry::latch() {
  for (Entry& e : entries_)
    if (e.movement) {
      // Runs for idle movements too: 3 and 2 added in one frame read 5, then 0 after the next
      // latch.
      e.value = e.pending;
      e.pending = 0;
    }
}

void AxisRegistry::remove(const void* owner) {
  std::erase_if(entries_, [&](const Entry& e) { return e.owner == owner; });
}

std::optional<float> AxisRegistry::active_value(std::string_view name) const {
  std::optional<float> best;
  for (const Entry& e : entries_)
    if (e.active && e.name == name && (!best || std::fabs(e.value) > std::fabs(*best)))
      best = e.value;
  return best;
}

bool AxisRegistry::registered(std::string_view name) const {
  for (const Entry& e : entries_)
    if (e.name == name) return true;
  return false;
}

}  // namespace wh
