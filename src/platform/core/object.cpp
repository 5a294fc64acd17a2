/*
 * Keeps an object's name, active state, place in the tree and components in step with the World
 * that holds its bookkeeping. Renaming, attaching and reparenting all report to that World, and
 * active changes go through its activate_tree and deactivate_tree. While loading_ is set,
 * set_active and set_parent skip activation and attach skips the component refresh, so a
 * half-built tree stays quiet.
 */
#include "platform/core/object.hpp"

#include "platform/core/component.hpp"
#include "platform/core/log.hpp"
#include "platform/core/world.hpp"

namespace wh {

Object::Object(World& world, std::string name) : world_(&world), name_(std::move(name)) {
  node_.owner_ = this;
}

Object::~Object() = default;

void Object::set_name(std::string n) {
  name_ = std::move(n);
  ++world_->layout_version_;
}

void Object::set_active(bool on) {
  if (active_self_ == on) return;
  active_self_ = on;
  if (loading_) return;
  // An object is active only if it and its parent are: switching on a child of an inactive parent
  // sets active_self_ but leaves active_ false, so nothing is activated yet.
  const bool parent_active = parent_ ? parent_->active_ : true;
  const bool now = on && parent_active;
  if (now == active_) return;
  if (now)
    world_->activate_tree(this);
  else
    world_->deactivate_tree(this);
}

void Object::set_parent(Object* parent, bool keep_world) {
  if (parent == parent_) return;
  // A parent taken from the object's own subtree would close a loop, and the walks in root(),
  // path() and is_child_of() would not end.
  if (parent && (parent == this || parent->is_child_of(this))) {
    Log::error("cannot make '{}' a child of its own descendant '{}'", path(), parent->path());
    return;
  }
  // Read the world pose before detaching, since it depends on the old parent.
  const Vec3 world_pos = node_.position();
  const Quat world_rot = node_.rotation();
  const Vec3 world_scale = node_.lossy_scale();
  world_->detach(this);
  parent_ = parent;
  node_.set_parent_node(parent ? &parent->node_ : nullptr);
  if (parent)
    parent->children_.push_back(this);
  else
    world_->roots_.push_back(this);
  if (keep_world) {
    node_.set_position(world_pos);
    node_.set_rotation(world_rot);
    // World scale 6 under a parent scale of 2 gives local 3; a zero parent axis keeps the world
    // value to avoid dividing by zero.
    const Vec3 ps = parent ? parent->node_.lossy_scale() : Vec3(1.0f);
    node_.set_local_scale(Vec3(ps.x != 0 ? world_scale.x / ps.x : world_scale.x,
                               ps.y != 0 ? world_scale.y / ps.y : world_scale.y,
                               ps.z != 0 ? world_scale.z / ps.z : world_scale.z));
  }
  if (loading_) return;
  const bool now = active_self_ && (parent ? parent->active_ : true);
  if (now && !active_)
    world_->activate_tree(this);
  else if (!now && active_)
    world_->deactivate_tree(this);
}

Object* Object::find_child(std::string_view path) const {
  const Object* at = this;
  while (!path.empty() && at) {
    const size_t slash = path.find('/');
    const std::string_view part = path.substr(0, slash);
    const Object* next = nullptr;
    // The first match wins without backtracking: with two children "a", "a/b" looks only under the
    // first.
    for (const Object* c : at->children_)
      if (c->name_ == part && !c->destroying_) {
        next = c;
        break;
      }
    at = next;
    path = slash == std::string_view::npos ? std::string_view{} : path.substr(slash + 1);
  }
  return const_cast<Object*>(at == this ? nullptr : at);
}

Object* Object::root() {
  Object* o = this;
  while (o->parent_) o = o->parent_;
  return o;
}

std::string Object::path() const {
  if (!parent_) return name_;
  return parent_->path() + "/" + name_;
}

bool Object::is_child_of(const Object* ancestor) const {
  for (const Object* p = parent_; p; p = p->parent_)
    if (p == ancestor) return true;
  return false;
}

Component* Object::add_component(const TypeInfo& type) {
  if (!type.create) {
    Log::error("component type '{}' cannot be created", type.name);
    return nullptr;
  }
  return attach(type.create());
}

Component* Object::attach(std::unique_ptr<Component> c) {
  Component* raw = c.get();
  raw->object_ = this;
  // A class without a type description of its own answers with its base's: such a
  // component is looked up by casting.
  const TypeInfo& t = raw->type();
  // Records whether the description names this very class or was inherited from a base.
  raw->exact_type_ = t.cpp_type && *t.cpp_type == typeid(*raw);
  components_.push_back(std::move(c));
  world_->register_component(raw);
  if (!loading_) world_->refresh_component(raw);
  return raw;
}

}  // namespace wh
