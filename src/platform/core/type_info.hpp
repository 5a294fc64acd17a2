#pragma once
// Component types: their names, factories, the hooks they override and the
// operations they let others call by name (delayed calls, buttons, sliders).
#include <cstddef>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <string_view>
#include <type_traits>
#include <typeinfo>
#include <variant>
#include <vector>

namespace wh {

class Component;

// The argument of an operation called by name; monostate for none.
using OpArg = std::variant<std::monostate, int, float, bool, std::string>;

enum class ArgKind { None, Int, Float, Bool, String };

struct Operation {
  std::string name;
  ArgKind arg = ArgKind::None;
  std::function<void(Component&, const OpArg&)> call;
};

enum HookBits : uint32_t {
  HOOK_UPDATE = 1u << 0,
  HOOK_FIXED_UPDATE = 1u << 1,
  HOOK_LATE_UPDATE = 1u << 2,
};

struct TypeInfo {
  std::string name;
  std::function<std::unique_ptr<Component>()> create;
  uint32_t hooks = 0;
  std::vector<Operation> operations;
  uint32_t id = 0;                           // small and unique in the process
  const std::type_info* cpp_type = nullptr;  // the class the description was made for

  const Operation* find_operation(std::string_view op) const;

  // Whether a component of exactly this type is a `T` (its type or one derived from it).
  // The answer is worked out once per pair of types, from `sample`, and kept.
  template <class T>
  bool is_a(const TypeInfo& wanted, const Component* sample) const {
    if (&wanted == this) return true;
    if (wanted.id < derived_.size() && derived_[wanted.id] != 0) return derived_[wanted.id] == 2;
    return learn(wanted, dynamic_cast<const T*>(sample) != nullptr);
  }

 private:
  bool learn(const TypeInfo& wanted, bool yes) const;
  mutable std::vector<uint8_t> derived_;  // by wanted id: 0 unknown, 1 no, 2 yes
};

uint32_t next_type_id();

// Storage for the components of one type, side by side in large chunks: components of a
// type that update together sit together in memory. Blocks are reused, never returned.
// A sanitizer build allocates each component on its own, so that it still catches a use
// after destruction.
class ComponentPool {
 public:
  void* allocate(std::size_t bytes, std::size_t align);
  void deallocate(void* p, std::size_t bytes, std::size_t align);

 private:
  std::mutex mutex_;
  std::size_t block_ = 0;  // the size of the type's own components, once known
  std::vector<void*> free_;
  std::byte* next_ = nullptr;
  std::byte* end_ = nullptr;
  std::vector<std::unique_ptr<std::byte[]>> chunks_;
};

// Whether T declares its own type description (WH_COMPONENT in its own body): only then
// do lookups by T compare type descriptions rather than cast.
template <class T>
concept OwnTypeInfo = requires {
  typename T::wh_component_self;
  T::static_type();
}
&&std::is_same_v<typename T::wh_component_self, T>;

// Every component type registers itself once (WH_REGISTER_COMPONENT).
class ComponentRegistry {
 public:
  static bool add(const TypeInfo* type);
  static const TypeInfo* find(std::string_view name);
  static std::vector<const TypeInfo*> all();
};

// Builder for a type's operation table; a component lists its operations in
// `static void register_operations(Operations<T>& ops)`.
template <class T>
class Operations {
 public:
  explicit Operations(std::vector<Operation>& out) : out_(out) {}
  Operations& add(std::string name, void (T::*fn)()) {
    out_.push_back({std::move(name), ArgKind::None,
                    [fn](Component& c, const OpArg&) { (static_cast<T&>(c).*fn)(); }});
    return *this;
  }
  Operations& add(std::string name, void (T::*fn)(int)) {
    return add_arg<int>(std::move(name), ArgKind::Int, fn);
  }
  Operations& add(std::string name, void (T::*fn)(float)) {
    return add_arg<float>(std::move(name), ArgKind::Float, fn);
  }
  Operations& add(std::string name, void (T::*fn)(bool)) {
    return add_arg<bool>(std::move(name), ArgKind::Bool, fn);
  }
  Operations& add(std::string name, void (T::*fn)(std::string)) {
    return add_arg<std::string>(std::move(name), ArgKind::String, fn);
  }

 private:
  template <class A, class F>
  Operations& add_arg(std::string name, ArgKind kind, F fn) {
    out_.push_back({std::move(name), kind, [fn](Component& c, const OpArg& arg) {
                      const A* v = std::get_if<A>(&arg);
                      (static_cast<T&>(c).*fn)(v ? *v : A{});
                    }});
    return *this;
  }
  std::vector<Operation>& out_;
};

template <class T>
uint32_t hook_mask();

template <class T>
TypeInfo make_type_info(std::string name) {
  TypeInfo info;
  info.name = std::move(name);
  info.id = next_type_id();
  info.cpp_type = &typeid(T);
  if constexpr (!std::is_abstract_v<T>) info.create = [] { return std::make_unique<T>(); };
  info.hooks = hook_mask<T>();
  if constexpr (requires(Operations<T> & o) { T::register_operations(o); }) {
    Operations<T> ops(info.operations);
    T::register_operations(ops);
  }
  return info;
}

}  // namespace wh

// Inside a component class: gives it its type description.
#define WH_COMPONENT(T)                                              \
 public:                                                             \
  using wh_component_self = T;                                       \
  static const ::wh::TypeInfo& static_type();                        \
  const ::wh::TypeInfo& type() const override {                      \
    return T::static_type();                                         \
  }                                                                  \
  static ::wh::ComponentPool& wh_pool();                             \
  static void* operator new(std::size_t bytes) {                     \
    return wh_pool().allocate(bytes, alignof(T));                    \
  }                                                                  \
  static void operator delete(void* p, std::size_t bytes) noexcept { \
    wh_pool().deallocate(p, bytes, alignof(T));                      \
  }

// In the component's .cpp file, at namespace scope of the class.
#define WH_REGISTER_COMPONENT(T)                                    \
  ::wh::ComponentPool& T::wh_pool() {                               \
    /* never destroyed: components may go after static teardown */  \
    static ::wh::ComponentPool* pool = new ::wh::ComponentPool();   \
    return *pool;                                                   \
  }                                                                 \
  const ::wh::TypeInfo& T::static_type() {                          \
    static const ::wh::TypeInfo info = ::wh::make_type_info<T>(#T); \
    return info;                                                    \
  }                                                                 \
  [[maybe_unused]] static const bool wh_registered_##T =            \
      ::wh::ComponentRegistry::add(&T::static_type());
