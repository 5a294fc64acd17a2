/*
 * Keeps the objects and components of a world in slot tables and drives them from creation to
 * teardown. An id pairs a slot index with a generation that goes up when the slot is freed, so an
 * old id resolves to null instead of to the next occupant. Activation walks a tree and hands its
 * components to refresh_component, which decides whether awake, on_enable or on_disable is due and
 * keeps the hook lists in step. Destruction has two phases: destroy marks and queues,
 * flush_destroyed tears down. Lists that hooks may change during a walk get null holes, not
 * erasures.
 */
#include "platform/core/world.hpp"

#include <algorithm>

#include "platform/core/log.hpp"

namespace wh {
namespace {
World* g_current = nullptr;
}

World* World::current() {
  return g_current;
}

World& world() {
  return *g_current;
}

Object* resolve_object(SlotId id) {
  return g_current ? g_current->resolve_object(id) : nullptr;
}

Component* resolve_component(SlotId id) {
  return g_current ? g_current->resolve_component(id) : nullptr;
}

ObjRef::ObjRef(Object* o) : id_(o ? o->id() : SlotId{}) {}

World::World(WorldConfig config) : config_(std::move(config)), random_(config_.seed) {
  static uint64_t serials = 0;
  serial_ = ++serials;
  if (g_current) Log::warning("a second world replaces the current one");
  g_current = this;
  // Class-wide, so components read the time of the world made last.
  Component::clock_ = &clock_;
  for (HookList& h : hooks_) h.items.reserve(1024);
}

World::~World() {
  // Tear down without hooks running into a half-destroyed world.
  for (SequenceEntry& s : sequences_)
    if (s.handle) s.handle.destroy();
  sequences_.clear();
  std::vector<Object*> roots;
  // With roots_ emptied first, the detach in destroy_now has nothing to search.
  roots.swap(roots_);
  for (Object* r : roots) destroy_now(r);
  // The systems go after the objects, because on_disable and on_destroy run in destroy_now and may
  // still use them.
  systems_.clear();
  // A newer world may have taken over the pointers; then they are left alone.
  if (g_current == this) {
    g_current = nullptr;
    Component::clock_ = nullptr;
  }
}

// ---- objects -------------------------------------------------------------

Object* World::new_object(std::string name) {
  uint32_t index;
  if (!free_objects_.empty()) {
    index = free_objects_.back();
    free_objects_.pop_back();
  } else {
    index = uint32_t(objects_.size());
    objects_.push_back({});
  }
  // The reference is taken after the push_back, which may move the whole table.
  ObjectSlot& slot = objects_[index];
  slot.object.reset(new Object(*this, std::move(name)));
  // The generation was raised when the slot was freed: if slot 4 held {4, 1}, its next object gets
  // {4, 2}.
  slot.object->id_ = {index, slot.generation};
  ++live_objects_;
  ++layout_version_;
  return slot.object.get();
}

Object* World::create_object(std::string name, Object* parent) {
  Object* o = new_object(std::move(name));
  if (parent) {
    o->parent_ = parent;
    o->node_.set_parent_node(&parent->node_);
    parent->children_.push_back(o);
    // A child made while its parent is loading stays silent too, until release_loaded clears the
    // flag.
    o->loading_ = parent->loading_;
    o->active_ = parent->active_;
  } else {
    roots_.push_back(o);
    o->active_ = true;
  }
  return o;
}

Object* World::resolve_object(SlotId id) const {
  // Generation 0 is never issued: slots start at 1 and skip 0 when the counter wraps. An object
  // marked by destroy still resolves until it is torn down.
  if (id.generation == 0 || id.index >= objects_.size()) return nullptr;
  const ObjectSlot& s = objects_[id.index];
  return s.generation == id.generation ? s.object.get() : nullptr;
}

Component* World::resolve_component(SlotId id) const {
  if (id.generation == 0 || id.index >= components_.size()) return nullptr;
  const ComponentSlot& s = components_[id.index];
  return s.generation == id.generation ? s.component : nullptr;
}

void World::register_component(Component* c) {
  uint32_t index;
  if (!free_components_.empty()) {
    index = free_components_.back();
    free_components_.pop_back();
  } else {
    index = uint32_t(components_.size());
    components_.push_back({});
  }
  // The slot only points at the component; the object's components_ list owns it.
  components_[index].component = c;
  c->id_ = {index, components_[index].generation};
  ++layout_version_;
}

void World::unregister_component(Component* c) {
  ++layout_version_;
  ComponentSlot& s = components_[c->id_.index];
  s.component = nullptr;
  if (++s.generation == 0) s.generation = 1;
  free_components_.push_back(c->id_.index);
}

// Leaves the object in neither a child list nor roots_, so the caller must place or destroy it.
// Not finding it is fine, since the teardown paths empty the list beforehand.
void World::detach(Object* o) {
  ++layout_version_;
  std::vector<Object*>& list = o->parent_ ? o->parent_->children_ : roots_;
  auto it = std::find(list.begin(), list.end(), o);
  if (it != list.end()) list.erase(it);
  o->parent_ = nullptr;
  o->node_.set_parent_node(nullptr);
}

int World::open_move_sink() {
  if (move_sinks_ >= Node::MOVE_SINKS) return -1;
  return move_sinks_++;
}

void World::take_moved(int sink, std::vector<Object*>& out) {
  if (sink < 0 || sink >= Node::MOVE_SINKS) return;
  const uint8_t bit = uint8_t(1u << sink);
  for (SlotId id : moved_[sink]) {
    Object* o = resolve_object(id);
    // Skips objects that are gone and ids listed twice, as the first hit clears the bit. Sink 2,
    // for example, uses bit value 4.
    if (!o || !(o->node_.reported_ & bit)) continue;
    o->node_.reported_ &= uint8_t(~bit);
    // A clean node again, so that the next move of it or above it reports it anew.
    o->node_.world();
    if (o->node_.watched_ & bit) out.push_back(o);
  }
  moved_[sink].clear();
}

void World::drop_moved(int sink) {
  if (sink < 0 || sink >= Node::MOVE_SINKS) return;
  const uint8_t bit = uint8_t(1u << sink);
  for (SlotId id : moved_[sink])
    if (Object* o = resolve_object(id)) o->node_.reported_ &= uint8_t(~bit);
  moved_[sink].clear();
}

Object* World::find(std::string_view name) const {
  if (!name.empty() && name.front() == '/') {
    name.remove_prefix(1);
    const size_t slash = name.find('/');
    const std::string_view first = name.substr(0, slash);
    for (Object* r : roots_) {
      // Roots may share a name, so a root without the wanted child does not end the search. For
      // "/Room/Door/Knob" the root must be "Room", and find_child gets "Door/Knob".
      if (r->name() != first || !r->active_ || r->destroying_) continue;
      if (slash == std::string_view::npos) return r;
      Object* o = r->find_child(name.substr(slash + 1));
      if (o && o->active_) return o;
    }
    return nullptr;
  }
  // Breadth-first so that shallow objects win over deep namesakes.
  std::vector<Object*> level(roots_.begin(), roots_.end()), next;
  while (!level.empty()) {
    for (Object* o : level) {
      // Skipping here also leaves out everything below, since children are only added further
      // down.
      if (!o->active_ || o->destroying_) continue;
      if (o->name() == name) return o;
      next.insert(next.end(), o->children_.begin(), o->children_.end());
    }
    level.swap(next);
    next.clear();
  }
  return nullptr;
}

void World::find_with_tag(std::string_view tag, std::vector<Object*>& out) const {
  // Pushed in reverse so that the stack yields parents before children and siblings in list order.
  // Matches are appended to out, which is not cleared.
  std::vector<Object*> stack(roots_.rbegin(), roots_.rend());
  while (!stack.empty()) {
    Object* o = stack.back();
    stack.pop_back();
    if (!o->active_ || o->destroying_) continue;
    if (o->tag() == tag) out.push_back(o);
    stack.insert(stack.end(), o->children_.rbegin(), o->children_.rend());
  }
}

void World::dont_destroy_on_load(Object* o) {
  // unload_scene tests persistent_ on roots only, so the object has to become one.
  if (o->parent_) o->set_parent(nullptr, true);
  o->persistent_ = true;
}

// ---- lifecycle -----------------------------------------------------------

void World::activate_tree(Object* o) {
  // Deferred content comes first, so that the loops below see its components and children.
  if (o->content_deferred()) build_deferred(o);
  o->active_ = true;
  // Indexed with a fresh size each round, because awake and on_enable may add components.
  for (size_t i = 0; i < o->components_.size(); ++i) refresh_component(o->components_[i].get());
  // A copy, since hooks may change the child list; the parent_ test then passes over children that
  // have moved away.
  std::vector<Object*> children = o->children_;
  for (Object* c : children)
    if (c->active_self_ && !c->active_ && c->parent_ == o) activate_tree(c);
}

void World::deactivate_tree(Object* o) {
  o->active_ = false;
  for (size_t i = 0; i < o->components_.size(); ++i) refresh_component(o->components_[i].get());
  std::vector<Object*> children = o->children_;
  for (Object* c : children)
    if (c->active_ && c->parent_ == o) deactivate_tree(c);
}

// Brings one component in line with its flags and its object's state; calling it again without a
// change does nothing. While the object is loading nothing runs, so awake waits for the activation
// after the load.
void World::refresh_component(Component* c) {
  Object* o = c->object_;
  if (o->loading_ || c->destroying_) return;
  // Awake runs once, at the first activation of the object, even for a disabled component.
  if (o->active_ && !c->awoken_) {
    c->awoken_ = true;
    c->awake();
  }
  // Worked out after awake, which may itself disable, deactivate or destroy.
  const bool want = o->active_ && c->enabled_ && !c->destroying_ && !o->destroying_;
  if (want && !c->live_) {
    // Set before the hook, so that a nested refresh does not call on_enable a second time.
    c->live_ = true;
    c->on_enable();
    if (!c->live_) return;  // on_enable switched it off again
    add_hooks(c);
    if (!c->started_ && !c->pending_start_) {
      c->pending_start_ = true;
      // The index lets finish_component blank this entry without a search.
      c->pending_index_ = pending_starts_.size();
      pending_starts_.push_back(c);
    }
  } else if (!want && c->live_) {
    c->live_ = false;
    remove_hooks(c);
    c->on_disable();
  }
}

void World::add_hooks(Component* c) {
  const uint32_t mask = c->type().hooks;
  for (int i = 0; i < 3; ++i) {
    // Bits 0, 1 and 2 stand for update, fixed_update and late_update: a mask of 5 enters lists 0
    // and 2. An index of 0 or more means the component is already listed.
    if (!(mask & (1u << i)) || c->hook_index_[i] >= 0) continue;
    c->hook_index_[i] = int(hooks_[i].items.size());
    hooks_[i].items.push_back(c);
  }
}

void World::remove_hooks(Component* c) {
  for (int i = 0; i < 3; ++i) {
    if (c->hook_index_[i] < 0) continue;
    // Blanked, not erased: run_hook may be walking the list, and the stored indices of the others
    // must stay right.
    hooks_[i].items[size_t(c->hook_index_[i])] = nullptr;
    hooks_[i].has_holes = true;
    c->hook_index_[i] = -1;
  }
}

// Closes the holes in place and keeps the order: [A, null, B] becomes [A, B], and B's index goes
// from 2 to 1.
void World::compact(HookList& list, int which) {
  size_t out = 0;
  for (Component* c : list.items) {
    if (!c) continue;
    c->hook_index_[which] = int(out);
    list.items[out++] = c;
  }
  list.items.resize(out);
  list.has_holes = false;
}

void World::run_hook(HookList& list, int which) {
  // The order must match the mask bits in add_hooks and the indices of hooks_.
  static constexpr void (Component::*HOOKS[3])() = {&Component::update, &Component::fixed_update,
                                                    &Component::late_update};
  const auto hook = HOOKS[which];
  ++list.iterating;
  // Entries added by the hooks themselves wait for the next pass.
  const size_t n = list.items.size();
  for (size_t i = 0; i < n; ++i)
    if (Component* c = list.items[i]) (c->*hook)();
  // Compacting shifts entries, so it waits until the outermost of any nested passes is done.
  if (--list.iterating == 0 && list.has_holes) compact(list, which);
}

void World::run_starts() {
  // The size is read each round, so components enabled by a start are started in this same pass.
  for (size_t i = 0; i < pending_starts_.size(); ++i) {
    Component* c = pending_starts_[i];
    if (!c) continue;
    c->pending_start_ = false;
    // One switched off in the meantime is passed over; started_ stays false, so its next enabling
    // queues it again.
    if (c->live_ && !c->started_) {
      c->started_ = true;
      c->start();
    }
  }
  pending_starts_.clear();
}

// Marks the whole subtree and takes it out of the hook lists at once, but queues only the top
// object. live_ stays set, so that finish_component still calls on_disable later.
void World::destroy(Object* o) {
  if (!o || o->destroying_) return;
  o->destroying_ = true;
  std::vector<Object*> stack{o};
  while (!stack.empty()) {
    Object* x = stack.back();
    stack.pop_back();
    x->destroying_ = true;
    for (auto& c : x->components_) {
      remove_hooks(c.get());
      c->destroying_ = true;
    }
    stack.insert(stack.end(), x->children_.begin(), x->children_.end());
  }
  destroy_queue_.push_back(o);
}

void World::destroy(Component* c) {
  if (!c || c->destroying_) return;
  c->destroying_ = true;
  remove_hooks(c);
  component_destroy_queue_.push_back(c);
}

// The slot is freed last, so the component's id still resolves during on_disable and on_destroy. A
// component that never awoke gets no on_destroy.
void World::finish_component(Component* c) {
  if (c->live_) {
    c->live_ = false;
    remove_hooks(c);
    c->on_disable();
  }
  if (c->awoken_) c->on_destroy();
  if (c->pending_start_) {
    // Blanked because run_starts may be walking this list.
    pending_starts_[c->pending_index_] = nullptr;
    c->pending_start_ = false;
  }
  unregister_component(c);
}

void World::destroy_now(Object* o) {
  o->destroying_ = true;
  // The children leave the list first, so that each one's detach finds an empty list
  // rather than searching its siblings: a wide tree goes in linear time.
  std::vector<Object*> children;
  // Loops because hooks of dying children may add new ones to this object.
  while (!o->children_.empty()) {
    children.clear();
    children.swap(o->children_);
    for (Object* c : children) destroy_now(c);
  }
  for (auto& c : o->components_) {
    c->destroying_ = true;
    finish_component(c.get());
  }
  o->components_.clear();
  detach(o);
  // Looked up only after the hooks, which may have made objects and so moved the table.
  ObjectSlot& slot = objects_[o->id_.index];
  // Copied because the reset below deletes o.
  const uint32_t index = o->id_.index;
  slot.object.reset();
  if (++slot.generation == 0) slot.generation = 1;
  free_objects_.push_back(index);
  --live_objects_;
  ++layout_version_;
}

void World::flush_destroyed() {
  bool any = false;
  // Repeats because on_disable and on_destroy may queue more; each swap gives such requests a
  // fresh list.
  while (!component_destroy_queue_.empty() || !destroy_queue_.empty()) {
    any = true;
    std::vector<Component*> comps;
    comps.swap(component_destroy_queue_);
    for (Component* c : comps) {
      Object* o = c->object_;
      if (o->destroying_) continue;  // goes with its object below
      finish_component(c);
      auto& list = o->components_;
      list.erase(std::remove_if(list.begin(), list.end(),
                                [c](const std::unique_ptr<Component>& p) { return p.get() == c; }),
                 list.end());
    }
    std::vector<Object*> objs;
    objs.swap(destroy_queue_);
    for (Object* o : objs) {
      // A child may already be gone with its destroyed parent.
      if (resolve_object(o->id()) == o) destroy_now(o);
    }
  }
  // Sequences and delayed calls whose host went are dropped.
  if (any) purge_dead_hosts();
}

System* World::add_system(std::type_index type, std::unique_ptr<System> s) {
  System* raw = s.get();
  system_index_[type] = raw;
  // upper_bound puts a system behind those of equal order: a new 10 among 0, 10, 20 lands just
  // before 20.
  auto at = std::upper_bound(
      systems_.begin(), systems_.end(), raw->order(),
      [](int order, const std::unique_ptr<System>& x) { return order < x->order(); });
  systems_.insert(at, std::move(s));
  return raw;
}

void World::for_each_system(void (System::*fn)()) {
  for (size_t i = 0; i < systems_.size(); ++i) (systems_[i].get()->*fn)();
}

}  // namespace wh
