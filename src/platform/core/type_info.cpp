#include "platform/core/type_info.hpp"

#include <map>

#include "platform/core/log.hpp"

namespace wh {
namespace {
std::map<std::string, const TypeInfo*, std::less<>>& registry() {
  static std::map<std::string, const TypeInfo*, std::less<>> r;
  return r;
}
}  // namespace

const Operation* TypeInfo::find_operation(std::string_view op) const {
  for (const Operation& o : operations)
    if (o.name == op) return &o;
  return nullptr;
}

uint32_t next_type_id() {
  static uint32_t next = 0;
  return next++;
}

bool TypeInfo::learn(const TypeInfo& wanted, bool yes) const {
  if (derived_.size() <= wanted.id) derived_.resize(wanted.id + 1, 0);
  derived_[wanted.id] = yes ? 2 : 1;
  return yes;
}

bool ComponentRegistry::add(const TypeInfo* type) {
  auto [it, inserted] = registry().emplace(type->name, type);
  if (!inserted && it->second != type)
    Log::error("component type '{}' is registered twice", type->name);
  return inserted;
}

const TypeInfo* ComponentRegistry::find(std::string_view name) {
  auto it = registry().find(name);
  return it == registry().end() ? nullptr : it->second;
}

std::vector<const TypeInfo*> ComponentRegistry::all() {
  std::vector<const TypeInfo*> out;
  for (auto& [name, t] : registry()) out.push_back(t);
  return out;
}

}  // namespace wh
