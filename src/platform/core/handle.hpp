#pragma once
// Generational handles between objects and components.
//
// A handle names a slot and the generation the slot had when the handle was
// made; once the object is destroyed the slot's generation moves on, so an old
// handle resolves to nothing even when the slot has been reused.
#include <cstdint>

namespace wh {

class Object;
class Component;

struct SlotId {
  uint32_t index = 0;
  uint32_t generation = 0;  // 0 is never a live generation: the empty handle
  bool empty() const { return generation == 0; }
  friend bool operator==(SlotId, SlotId) = default;
};

// Resolvers, defined by the world (world.cpp).
Object* resolve_object(SlotId id);
Component* resolve_component(SlotId id);

// A weak handle to an object.
class ObjRef {
 public:
  ObjRef() = default;
  ObjRef(Object* o);  // NOLINT: handles are made from pointers everywhere
  Object* get() const { return resolve_object(id_); }
  Object* operator->() const { return get(); }
  explicit operator bool() const { return get() != nullptr; }
  bool empty() const { return id_.empty(); }
  SlotId id() const { return id_; }
  void set_id(SlotId id) { id_ = id; }
  friend bool operator==(const ObjRef& a, const ObjRef& b) { return a.id_ == b.id_; }

 private:
  SlotId id_;
};

// A weak handle to a component of type T (or a type derived from it).
template <class T>
class Ref {
 public:
  Ref() = default;
  Ref(T* c);  // NOLINT
  T* get() const { return static_cast<T*>(resolve_component(id_)); }
  T* operator->() const { return get(); }
  explicit operator bool() const { return get() != nullptr; }
  bool empty() const { return id_.empty(); }
  SlotId id() const { return id_; }
  void set_id(SlotId id) { id_ = id; }
  SlotId* slot() { return &id_; }
  friend bool operator==(const Ref& a, const Ref& b) { return a.id_ == b.id_; }

 private:
  SlotId id_;
};

}  // namespace wh
