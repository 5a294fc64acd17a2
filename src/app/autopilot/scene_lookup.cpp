/*
 * Caches searches of the object tree, by name and by component type, and drops both caches
 * together when the world's layout version changes.
 */
#include "app/autopilot/scene_lookup.hpp"

#include "app/autopilot/autopilot_route.hpp"
#include "platform/core/world.hpp"

namespace wh {

void SceneLookup::check() {
  if (version_ == world_.layout_version()) return;
  version_ = world_.layout_version();
  named_.clear();
  typed_.clear();
}

const std::vector<Object*>& SceneLookup::world_roots() const {
  return world_.roots();
}

const std::vector<Object*>& SceneLookup::named(std::string_view name) {
  check();
  auto it = named_.find(std::string(name));
  if (it != named_.end()) return it->second;
  // The entry is made before the walk, so a name that nothing bears is cached as an empty list
  // too.
  std::vector<Object*>& out = named_[std::string(name)];
  // Roots and children go on in reverse, so that the first one is popped first.
  std::vector<Object*> stack(world_.roots().rbegin(), world_.roots().rend());
  while (!stack.empty()) {
    Object* o = stack.back();
    stack.pop_back();
    if (o->name() == name) out.push_back(o);
    stack.insert(stack.end(), o->children().rbegin(), o->children().rend());
  }
  return out;
}

const std::vector<AutopilotRoute*>& SceneLookup::routes() {
  return all<AutopilotRoute>();
}

}  // namespace wh
