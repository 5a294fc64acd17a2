#pragma once
// What the autopilot looks for in the world every frame (buttons by name, route hints,
// hunt and walk hints), found by one walk of the object tree and kept until the world's
// layout changes.
#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "platform/core/object.hpp"
#include "platform/core/system.hpp"

namespace wh {

class AutopilotRoute;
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

  // Every component of type T, active or not, in the same order as routes().
  template <class T>
  const std::vector<T*>& all() {
    check();
    std::shared_ptr<void>& slot = typed_[&TYPE_KEY<T>];
    if (!slot) {
      auto list = std::make_shared<std::vector<T*>>();
      for_each_object([&](Object& o) {
        if (T* c = o.get_component<T>()) list->push_back(c);
      });
      slot = std::move(list);
    }
    return *static_cast<const std::vector<T*>*>(slot.get());
  }

 private:
  template <class T>
  static inline const char TYPE_KEY = 0;

  void check();
  template <class F>
  void for_each_object(F&& visit) {
    std::vector<Object*> stack(world_roots().begin(), world_roots().end());
    while (!stack.empty()) {
      Object* o = stack.back();
      stack.pop_back();
      visit(*o);
      stack.insert(stack.end(), o->children().begin(), o->children().end());
    }
  }
  const std::vector<Object*>& world_roots() const;

  World& world_;
  uint64_t version_ = ~uint64_t(0);
  std::unordered_map<std::string, std::vector<Object*>> named_;
  std::unordered_map<const void*, std::shared_ptr<void>> typed_;
};

}  // namespace wh
