#pragma once
// Scene objects: a name, a tag, a layer, an active flag, a node, components
// and children. Objects live in the world's slot table; use ObjRef to keep one.
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/core/handle.hpp"
#include "platform/core/node.hpp"

namespace wh {

class Component;
class World;
struct TypeInfo;

class Object {
 public:
  Object(const Object&) = delete;
  Object& operator=(const Object&) = delete;
  ~Object();

  const std::string& name() const { return name_; }
  void set_name(std::string n);
  const std::string& tag() const { return tag_; }
  void set_tag(std::string t) { tag_ = std::move(t); }
  bool compare_tag(std::string_view t) const { return tag_ == t; }
  int layer() const { return layer_; }
  void set_layer(int l) { layer_ = l; }

  bool active_self() const { return active_self_; }
  bool active_in_hierarchy() const { return active_; }
  void set_active(bool on);
  bool destroying() const { return destroying_; }
  // A scene's inactive template instance whose content (components and
  // children) is built when it first becomes active (World::build_deferred).
  bool content_deferred() const { return !deferred_template_.empty(); }

  Node& node() { return node_; }
  const Node& node() const { return node_; }

  Object* parent() const { return parent_; }
  // Reparents; with `keep_world` the world pose stays where it is.
  void set_parent(Object* parent, bool keep_world = true);
  const std::vector<Object*>& children() const { return children_; }
  // A direct child by name, or a descendant by "a/b/c" path.
  Object* find_child(std::string_view path) const;
  Object* root();
  // "Root/child/grandchild".
  std::string path() const;
  bool is_child_of(const Object* ancestor) const;

  template <class T, class... A>
  T* add_component(A&&... args);
  Component* add_component(const TypeInfo& type);
  const std::vector<std::unique_ptr<Component>>& components() const { return components_; }

  template <class T>
  T* get_component() const;
  template <class T>
  T* get_component_in_parent() const;
  template <class T>
  T* get_component_in_children(bool include_inactive = false) const;
  template <class T>
  void get_components_in_children(std::vector<T*>& out, bool include_inactive = false) const;

  SlotId id() const { return id_; }
  World& world() const { return *world_; }

 private:
  friend class World;
  friend class Component;
  friend class SceneLoader;
  Object(World& world, std::string name);
  Component* attach(std::unique_ptr<Component> c);

  World* world_;
  std::string name_;
  std::string tag_ = "Untagged";
  int layer_ = 0;
  bool active_self_ = true;
  bool active_ = false;  // active in hierarchy, once attached
  bool destroying_ = false;
  bool loading_ = false;  // made by a scene load that has not finished
  bool persistent_ = false;
  std::string deferred_template_;     // the template still to be built into this object
  unsigned deferred_own_fields_ = 0;  // SceneLoader::FieldBits the scene set itself
  SlotId id_;
  Node node_;
  Object* parent_ = nullptr;
  std::vector<Object*> children_;
  std::vector<std::unique_ptr<Component>> components_;
};

namespace detail {
// A component as a T, or null (Component::as; here before Component is complete).
template <class T, class C>
T* component_as(C* c) {
  return c->template as<T>();
}
}  // namespace detail

template <class T, class... A>
T* Object::add_component(A&&... args) {
  return static_cast<T*>(attach(std::make_unique<T>(std::forward<A>(args)...)));
}

template <class T>
T* Object::get_component() const {
  for (const auto& c : components_)
    if (T* t = detail::component_as<T>(c.get())) return t;
  return nullptr;
}

template <class T>
T* Object::get_component_in_parent() const {
  for (const Object* o = this; o; o = o->parent_)
    if (T* t = o->get_component<T>()) return t;
  return nullptr;
}

template <class T>
T* Object::get_component_in_children(bool include_inactive) const {
  if (!include_inactive && !active_) return nullptr;
  if (T* t = get_component<T>()) return t;
  for (const Object* c : children_)
    if (T* t = c->get_component_in_children<T>(include_inactive)) return t;
  return nullptr;
}

template <class T>
void Object::get_components_in_children(std::vector<T*>& out, bool include_inactive) const {
  if (!include_inactive && !active_) return;
  for (const auto& c : components_)
    if (T* t = detail::component_as<T>(c.get())) out.push_back(t);
  for (const Object* c : children_) c->get_components_in_children(out, include_inactive);
}

}  // namespace wh
