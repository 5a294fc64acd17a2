#pragma once
// Components: the behaviour attached to scene objects.
//
// The world visits a component for a per-frame hook only when its type
// overrides that hook, so idle components cost nothing per frame.
#include <string_view>
#include <type_traits>

#include "platform/core/clock.hpp"
#include "platform/core/fields.hpp"
#include "platform/core/handle.hpp"
#include "platform/core/type_info.hpp"

namespace wh {

class Collider;
class Node;
class Object;
class Sequence;
class World;

class Component {
 public:
  Component() = default;
  virtual ~Component() = default;
  Component(const Component&) = delete;
  Component& operator=(const Component&) = delete;

  virtual const TypeInfo& type() const = 0;
  // Whether this component is a T, by type description where T has one of its own.
  template <class T>
  T* as() {
    if constexpr (OwnTypeInfo<T>) {
      if (exact_type_)
        return type().is_a<T>(T::static_type(), this) ? static_cast<T*>(this) : nullptr;
    }
    return dynamic_cast<T*>(this);
  }
  // Designer fields, for scene files, state dumps and the state hash.
  virtual void describe(Fields&) {}
  // Checked after a scene file set the fields: a non-empty text refuses the scene.
  virtual std::string check() const { return {}; }

  // Lifecycle hooks.
  virtual void awake() {}
  virtual void on_enable() {}
  virtual void start() {}
  virtual void update() {}
  virtual void fixed_update() {}
  virtual void late_update() {}
  virtual void on_disable() {}
  virtual void on_destroy() {}
  virtual void on_trigger_enter(Collider&) {}
  virtual void on_trigger_stay(Collider&) {}
  virtual void on_trigger_exit(Collider&) {}

  Object& object() const { return *object_; }
  Node& node() const;
  World& world() const;
  // The clock of the process's world; read straight from a static rather
  // than through the object, as every update hook asks for it.
  const Clock& time() const { return *clock_; }
  SlotId id() const { return id_; }

  bool enabled() const { return enabled_; }
  void set_enabled(bool on);
  // Enabled and on an object that is active in the hierarchy.
  bool active_and_enabled() const { return live_; }

  template <class T>
  T* get_component() const;

  // Delayed calls of this component's own operations, by name, in game time.
  void invoke(std::string_view operation, float delay);
  void invoke_repeating(std::string_view operation, float delay, float rate);
  void cancel_invoke(std::string_view operation);
  void cancel_invoke();
  bool is_invoking(std::string_view operation) const;
  // Calls an operation by name now (buttons, sliders); false and logged if unknown.
  bool call(std::string_view operation, const OpArg& arg = {});

  // Runs a timed sequence hosted by this component; it stops when the host goes.
  void start_sequence(Sequence sequence);
  void stop_sequences();

 private:
  friend class World;
  friend class Object;
  friend class SceneLoader;
  Object* object_ = nullptr;
  SlotId id_;
  bool enabled_ = true;
  bool live_ = false;  // on_enable ran and on_disable did not yet
  bool awoken_ = false;
  bool started_ = false;
  bool pending_start_ = false;
  size_t pending_index_ = 0;  // place in the world's list of pending starts
  bool destroying_ = false;
  // Its class is the one its type() describes, so lookups may go by type description.
  bool exact_type_ = false;
  int hook_index_[3] = {-1, -1, -1};
  inline static const Clock* clock_ = nullptr;
};

template <class T>
uint32_t hook_mask() {
  uint32_t m = 0;
  if constexpr (!std::is_same_v<decltype(&T::update), void (Component::*)()>) m |= HOOK_UPDATE;
  if constexpr (!std::is_same_v<decltype(&T::fixed_update), void (Component::*)()>)
    m |= HOOK_FIXED_UPDATE;
  if constexpr (!std::is_same_v<decltype(&T::late_update), void (Component::*)()>)
    m |= HOOK_LATE_UPDATE;
  return m;
}

template <class T>
Ref<T>::Ref(T* c) : id_(c ? c->id() : SlotId{}) {}

}  // namespace wh

#include "platform/core/object.hpp"

template <class T>
T* wh::Component::get_component() const {
  return object_->get_component<T>();
}
