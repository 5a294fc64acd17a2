/*
 * Keeps one process-wide map from behaviour names to factories, filled by add() and read by has()
 * and make(), and matches state names by hash.
 */
#include "platform/anim/state_behaviour.hpp"

#include <map>

#include "platform/anim/anim_hash.hpp"

namespace wh {
namespace {

// Function-local so that registrations from static initialisers of any
// library find it made.
std::map<std::string, StateBehaviourRegistry::Factory, std::less<>>& factories() {
  static std::map<std::string, StateBehaviourRegistry::Factory, std::less<>> map;
  return map;
}

}  // namespace

// A zero hash means no state, so it matches no name, not even one that would itself hash to zero.
bool AnimatorStateInfo::is_name(std::string_view name) const {
  return name_hash != 0 && name_hash == animator_hash(name);
}

// The first registration of a name stays; a duplicate leaves it in place and returns false.
bool StateBehaviourRegistry::add(std::string name, Factory make) {
  return factories().emplace(std::move(name), std::move(make)).second;
}

bool StateBehaviourRegistry::has(std::string_view name) {
  return factories().find(name) != factories().end();
}

std::unique_ptr<StateBehaviour> StateBehaviourRegistry::make(std::string_view name) {
  auto it = factories().find(name);
  return it == factories().end() ? nullptr : it->second();
}

}  // namespace wh
