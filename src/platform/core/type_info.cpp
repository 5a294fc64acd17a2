/*
 * Holds the process-wide table of component types by name, the cached answers to "is this type
 * derived from that one", and the pools components are allocated from. A pool hands out equal
 * blocks from chunks and passes requests of another size or a larger alignment to the global
 * allocator. allocate and deallocate make the same test, so memory must be given back with the
 * size and alignment it was requested with.
 */
#include "platform/core/type_info.hpp"

#include <algorithm>
#include <map>
#include <new>

#include "platform/core/log.hpp"

namespace wh {
namespace {
std::map<std::string, const TypeInfo*, std::less<>>& registry() {
  // Built on first use, so types that register during the static initialisation of other source
  // files find it ready.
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
  // Grown on demand: learning about id 5 first makes 6 entries, the other five left at 0 for
  // unknown.
  if (derived_.size() <= wanted.id) derived_.resize(wanted.id + 1, 0);
  derived_[wanted.id] = yes ? 2 : 1;
  return yes;
}

namespace {
#if defined(__SANITIZE_ADDRESS__)
constexpr bool POOLED = false;
#else
constexpr bool POOLED = true;
#endif
constexpr std::size_t CHUNK_BLOCKS = 256;
}  // namespace

void* ComponentPool::allocate(std::size_t bytes, std::size_t align) {
  const std::size_t a = std::max(align, alignof(std::max_align_t));
  if (POOLED && a == alignof(std::max_align_t)) {
    std::lock_guard lock(mutex_);
    // The first request fixes the block size for good. With an alignment of 16, 40 bytes round up
    // to 48, so a later request for 44 fits and one for 56 does not.
    if (block_ == 0) block_ = (bytes + a - 1) / a * a;
    // A class derived without a description of its own comes here with its own size.
    if ((bytes + a - 1) / a * a == block_) {
      if (!free_.empty()) {
        void* p = free_.back();
        free_.pop_back();
        return p;
      }
      // Also true at the start, when both are null.
      if (next_ == end_) {
        chunks_.push_back(std::make_unique<std::byte[]>(block_ * CHUNK_BLOCKS));
        next_ = chunks_.back().get();
        end_ = next_ + block_ * CHUNK_BLOCKS;
      }
      void* p = next_;
      next_ += block_;
      return p;
    }
  }
  return ::operator new(bytes, std::align_val_t(a));
}

void ComponentPool::deallocate(void* p, std::size_t bytes, std::size_t align) {
  if (!p) return;
  const std::size_t a = std::max(align, alignof(std::max_align_t));
  if (POOLED && a == alignof(std::max_align_t)) {
    std::lock_guard lock(mutex_);
    if ((bytes + a - 1) / a * a == block_) {
      free_.push_back(p);
      return;
    }
  }
  ::operator delete(p, std::align_val_t(a));
}

bool ComponentRegistry::add(const TypeInfo* type) {
  // emplace keeps the first entry: adding the same type again returns false quietly, while a
  // different one under that name is logged and left out.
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
