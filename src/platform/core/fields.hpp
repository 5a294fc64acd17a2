#pragma once
// Field reflection: each component describes its designer fields once, in
// `void describe(Fields& f) override { f("totalTime", totalTime)("timer", timer); }`.
// The same description loads scene files, dumps live state and hashes it.
#include <array>
#include <cstddef>
#include <cstdio>
#include <string>
#include <string_view>
#include <type_traits>
#include <typeinfo>
#include <vector>

#include "platform/core/handle.hpp"
#include "platform/core/math.hpp"

namespace wh {

class Component;

// What a reference field points at: an object, or a component of some type.
struct RefTarget {
  ObjRef* object = nullptr;               // set for object references
  SlotId* component = nullptr;            // set for component references
  const char* type_name = "";             // the component type, for messages
  bool (*matches)(Component*) = nullptr;  // is this component of the wanted type?
  bool required = false;
};

class FieldVisitor {
 public:
  virtual ~FieldVisitor() = default;
  virtual void visit(std::string_view name, bool& v) = 0;
  virtual void visit(std::string_view name, int& v) = 0;
  virtual void visit(std::string_view name, float& v) = 0;
  virtual void visit(std::string_view name, std::string& v) = 0;
  virtual void visit(std::string_view name, Vec2& v) = 0;
  virtual void visit(std::string_view name, Vec3& v) = 0;
  virtual void visit(std::string_view name, Vec4& v) = 0;
  virtual void visit_ref(std::string_view name, const RefTarget& ref) = 0;
  // Arrays: returns the element count to visit (a loader resizes to it).
  virtual std::size_t begin_array(std::string_view name, std::size_t current) = 0;
  virtual void end_array() = 0;
  // Nested records; returns false to skip the record's fields.
  virtual bool begin_record(std::string_view name) = 0;
  virtual void end_record() = 0;
  // True for visitors that write into the fields (loaders).
  virtual bool writes() const { return false; }
};

class Fields {
 public:
  explicit Fields(FieldVisitor& v) : v_(v) {}
  FieldVisitor& visitor() { return v_; }

  template <class T>
  Fields& operator()(std::string_view name, T& value) {
    visit_any(name, value, false);
    return *this;
  }
  // A reference the content must provide: loading fails without it.
  template <class T>
  Fields& required(std::string_view name, T& ref) {
    visit_any(name, ref, true);
    return *this;
  }

 private:
  template <class T>
  void visit_any(std::string_view name, T& value, bool required);
  template <class T>
  void visit_vector(std::string_view name, std::vector<T>& vec, bool required);

  FieldVisitor& v_;
};

namespace detail {
template <class T>
struct is_ref : std::false_type {};
template <class T>
struct is_ref<Ref<T>> : std::true_type {};
template <class T>
struct is_vector : std::false_type {};
template <class T, class A>
struct is_vector<std::vector<T, A>> : std::true_type {};
template <class T>
struct is_std_array : std::false_type {};
template <class T, std::size_t N>
struct is_std_array<std::array<T, N>> : std::true_type {};

template <class T>
bool component_is(Component* c) {
  return dynamic_cast<T*>(c) != nullptr;
}
}  // namespace detail

template <class T>
void Fields::visit_vector(std::string_view name, std::vector<T>& vec, bool required) {
  const std::size_t n = v_.begin_array(name, vec.size());
  if (v_.writes()) vec.resize(n);
  char buf[16];
  for (std::size_t i = 0; i < n && i < vec.size(); ++i) {
    const int len = std::snprintf(buf, sizeof buf, "%zu", i);
    if constexpr (std::is_same_v<T, bool>) {
      bool b = vec[i];
      visit_any(std::string_view(buf, std::size_t(len)), b, required);
      vec[i] = b;
    } else {
      visit_any(std::string_view(buf, std::size_t(len)), vec[i], required);
    }
  }
  v_.end_array();
}

template <class T>
void Fields::visit_any(std::string_view name, T& value, bool required) {
  if constexpr (std::is_same_v<T, bool> || std::is_same_v<T, int> || std::is_same_v<T, float> ||
                std::is_same_v<T, std::string> || std::is_same_v<T, Vec2> ||
                std::is_same_v<T, Vec3> || std::is_same_v<T, Vec4>) {
    v_.visit(name, value);
  } else if constexpr (std::is_enum_v<T>) {
    int i = static_cast<int>(value);
    v_.visit(name, i);
    value = static_cast<T>(i);
  } else if constexpr (std::is_same_v<T, ObjRef>) {
    RefTarget t;
    t.object = &value;
    t.required = required;
    v_.visit_ref(name, t);
  } else if constexpr (detail::is_ref<T>::value) {
    using C = std::remove_pointer_t<decltype(value.get())>;
    RefTarget t;
    t.component = value.slot();
    if constexpr (requires { C::static_type(); })
      t.type_name = C::static_type().name.c_str();
    else
      t.type_name = typeid(C).name();
    t.matches = &detail::component_is<C>;
    t.required = required;
    v_.visit_ref(name, t);
  } else if constexpr (detail::is_vector<T>::value) {
    visit_vector(name, value, required);
  } else if constexpr (detail::is_std_array<T>::value) {
    v_.begin_array(name, value.size());
    char buf[16];
    for (std::size_t i = 0; i < value.size(); ++i) {
      const int len = std::snprintf(buf, sizeof buf, "%zu", i);
      visit_any(std::string_view(buf, std::size_t(len)), value[i], required);
    }
    v_.end_array();
  } else {
    static_assert(
        requires(T & t, Fields & f) { t.describe(f); },
        "a field must be a basic type, a handle, a vector or a record with describe()");
    if (v_.begin_record(name)) {
      value.describe(*this);
      v_.end_record();
    }
  }
}

}  // namespace wh
