#pragma once
// What the autopilot looks for in the world every frame (buttons by name, route hints),
// found by one walk of the object tree and kept until the world's layout changes.
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "platform/core/system.hpp"

namespace wh {

class AutopilotRoute;
class Object;
class World;

class SceneLookup : public System {
 public:
  explicit SceneLookup(World& world) : world_(world) {}

  // Every object of this name, active or not, in depth-first order from the first root
  // and first child.
  const std::vector<Object*>& named(std::string_view name);
  // Every route hint, active or not, in depth-first order from the last root and last
  // child.
  const std::vector<AutopilotRoute*>& routes();

 private:
  void check();

  World& world_;
  uint64_t version_ = ~uint64_t(0);
  std::unordered_map<std::string, std::vector<Object*>> named_;
  std::vector<AutopilotRoute*> routes_;
  bool have_routes_ = false;
};

}  // namespace wh
