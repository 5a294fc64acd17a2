// Components joining and leaving the simulation, and which Bullet object each collider
// belongs to: the compound of its rigid body, or an object of its own.
#include <algorithm>

#include "platform/core/log.hpp"
#include "platform/core/world.hpp"
#include "platform/physics/character_controller.hpp"
#include "platform/physics/collider.hpp"
#include "platform/physics/internal/physics_impl.hpp"
#include "platform/physics/joint.hpp"
#include "platform/physics/rigid_body.hpp"
#include "platform/physics/wheel_collider.hpp"

namespace wh::detail {
namespace {

// Lists with removal in constant time: each item knows its place.
template <class T>
void list_add(std::vector<T*>& list, T& item, int T::*index = &T::list_index) {
  // The index member is a parameter because a collider can be in two lists at once, colliders and
  // lone, with a separate place in each.
  item.*index = int(list.size());
  list.push_back(&item);
}

// The last item fills the gap, so order is not kept. Removing A from [A, B, C] gives [C, B], with
// C now at index 0. When the item is itself the last, it is first given its own place again, so
// the write of -1 has to come at the end. An index below 0 means it is not in the list.
template <class T>
void list_remove(std::vector<T*>& list, T& item, int T::*index = &T::list_index) {
  if (item.*index < 0) return;
  const size_t i = size_t(item.*index);
  list[i] = list.back();
  list[i]->*index = int(i);
  list.pop_back();
  item.*index = -1;
}

}  // namespace

// Folds the addresses of all parents, nearest first, into one number, so a change of parent
// anywhere above shows as a different value without storing the chain. The object itself is left
// out, and one without a parent gives 0. attach() keeps the result in seen_chain.
uintptr_t ancestry(const Object& o) {
  uintptr_t h = 0;
  for (const Object* p = o.parent(); p; p = p->parent())
    h = h * 1000003u ^ reinterpret_cast<uintptr_t>(p);
  return h;
}

// A character controller is never a trigger, even with isTrigger set.
bool ColliderState::is_trigger() const {
  return collider->isTrigger && !is_character();
}

bool ColliderState::is_character() const {
  return dynamic_cast<const CharacterController*>(collider) != nullptr;
}

// For a lone object the index is ignored, since for a mesh it is a triangle number. For a compound
// it is the child index, which matches the order of body->parts because rebuild_body() adds the
// children in that order. With a single bare shape, or an index out of range, the first part
// answers.
Collider* Proxy::part(int index) const {
  if (lone) return lone->collider;
  if (!body || body->parts.empty()) return nullptr;
  if (body->compound && index >= 0 && size_t(index) < body->parts.size())
    return body->parts[size_t(index)]->collider;
  return body->parts.front()->collider;
}

// The first call in a step compares with the last pose and shape and then overwrites them, so the
// answer is kept for later calls in that step; comparing again would say nothing moved. A stored
// step of 0 counts as moved.
bool Proxy::moved(const btCollisionObject& o, uint32_t step) {
  if (seen_step_ != step) {
    moved_ = seen_step_ == 0 || seen_shape_ != o.getCollisionShape() ||
             !(seen_ == o.getWorldTransform());
    seen_ = o.getWorldTransform();
    seen_shape_ = o.getCollisionShape();
    seen_step_ = step;
  }
  return moved_;
}

// The search starts at the object itself and the nearest body wins. A disabled body is passed over
// and the search goes on above it.
RigidBody* live_body_above(const Object& o) {
  for (const Object* x = &o; x; x = x->parent())
    for (const auto& c : x->components())
      if (auto* rb = dynamic_cast<RigidBody*>(c.get()); rb && rb->active_and_enabled()) return rb;
  return nullptr;
}

// PairFilter needs both sides to agree, so the table has to stay symmetric: a group added to one
// mask must also accept the other in its own. Solids that are not dynamic do not pair with each
// other, as neither would be pushed.
int mask_for(int group) {
  switch (group) {
    case STATIC_SOLID:
      return MOVING_TRIGGER | DYNAMIC;
    case STATIC_TRIGGER:
      return MOVING_SOLID | MOVING_TRIGGER | DYNAMIC;
    case MOVING_SOLID:
      return STATIC_TRIGGER | MOVING_TRIGGER | DYNAMIC;
    default:
      return STATIC_SOLID | STATIC_TRIGGER | MOVING_SOLID | MOVING_TRIGGER | DYNAMIC;
  }
}

bool PairFilter::needBroadphaseCollision(btBroadphaseProxy* a, btBroadphaseProxy* b) const {
  if (!(a->m_collisionFilterGroup & b->m_collisionFilterMask) ||
      !(b->m_collisionFilterGroup & a->m_collisionFilterMask))
    return false;
  const Proxy* pa = proxy_of(static_cast<const btCollisionObject*>(a->m_clientObject));
  const Proxy* pb = proxy_of(static_cast<const btCollisionObject*>(b->m_clientObject));
  // An object without a Proxy has no owner to compare, so the masks alone decide.
  if (!pa || !pb) return true;
  // Parts of one body never meet each other.
  if (pa->rigid && pa->rigid == pb->rigid) return false;
  // From here on neither side is dynamic. Dynamic pairs are kept whatever their kinship.
  if (pa->dynamic || pb->dynamic) return true;
  // A trigger does not report the object it sits on or under (a car's own sensor).
  const Object* x = pa->owner;
  const Object* y = pb->owner;
  return !(x && y && (x == y || x->is_child_of(y) || y->is_child_of(x)));
}

// A mask of 0 fails the pair filter against everything, so a body without colliders stays in the
// world but touches nothing. The mask is chosen on insertion, so a change of shape needs extract()
// before and insert() after.
void PhysicsImpl::insert(btRigidBody& o, int group) {
  int mask = mask_for(group);
  if (o.getCollisionShape() && o.getCollisionShape()->getShapeType() == EMPTY_SHAPE_PROXYTYPE)
    mask = 0;
  dynamics.addRigidBody(&o, group, mask);
}

void PhysicsImpl::extract(btRigidBody& o) {
  dynamics.removeRigidBody(&o);
}

// ---- colliders -----------------------------------------------------------

void PhysicsImpl::add_collider(ColliderState& c) {
  if (c.enabled) return;
  c.enabled = true;
  list_add(colliders, c);
  // Only marked here; the Bullet shape and object are made by attach() in the next prepare().
  c.dirty = true;
  pending = true;
}

void PhysicsImpl::remove_collider(ColliderState& c) {
  if (!c.enabled) return;
  triggers.drop(*c.collider);
  // The body or lone object points at the shape, and a mesh shape points at c.mesh, so they are
  // let go in that order: detach, then shape, then mesh.
  detach(c);
  list_remove(colliders, c);
  c.enabled = false;
  c.dirty = false;
  c.attached = nullptr;
  c.shape.reset();
  c.mesh.reset();
}

void PhysicsImpl::detach(ColliderState& c) {
  if (BodyState* b = c.body) {
    b->parts.erase(std::find(b->parts.begin(), b->parts.end(), &c));
    // Keeps part_index equal to the place in parts after the gap has closed.
    for (size_t i = 0; i < b->parts.size(); ++i) b->parts[i]->part_index = int(i);
    c.body = nullptr;
    c.part_index = -1;
    // The compound holds this collider's shape: rebuild before the shape can go.
    rebuild_body(*b);
  }
  if (c.object) {
    // The world keeps a plain pointer to the object, so it must be taken out before the object is
    // destroyed.
    if (c.in_world) extract(*c.object);
    c.in_world = false;
    list_remove(lone, c, &ColliderState::lone_index);
    c.collider->object().node().remove_watch(move_sink);
    c.object.reset();
  }
}

// Chooses the collider's home again from scratch. The old one is left first, because build_shape()
// replaces a shape that the old body or object still points at. Triggers, characters and meshes
// get an object of their own even below a live body; other shapes become parts of it.
void PhysicsImpl::attach(ColliderState& c) {
  c.dirty = false;
  detach(c);
  Object& o = c.collider->object();
  c.attached = live_body_above(o);
  c.seen_chain = ancestry(o);
  build_shape(c, o.node().lossy_scale());
  BodyState* b = c.attached ? c.attached->state() : nullptr;
  const bool joins = b && !c.is_trigger() && !c.is_character() && c.spec.kind != ShapeSpec::MESH;
  if (!joins) {
    make_lone_object(c);
    return;
  }
  c.body = b;
  c.part_index = int(b->parts.size());
  b->parts.push_back(&c);
  // The body is not rebuilt here: prepare() does it after all colliders are attached, so ten new
  // parts cost one rebuild.
  b->shape_dirty = true;
}

void PhysicsImpl::make_lone_object(ColliderState& c) {
  Object& o = c.collider->object();
  btRigidBody::btRigidBodyConstructionInfo info(0, nullptr, c.shape.get());
  c.object = std::make_unique<btRigidBody>(info);
  c.proxy = Proxy{};
  c.proxy.lone = &c;
  c.proxy.owner = &o;
  // Lets PairFilter refuse pairs between this object and the body that carries it.
  c.proxy.rigid = c.attached;
  c.proxy.trigger = c.is_trigger();
  c.object->setUserPointer(&c.proxy);
  // Characters and colliders carried by a body move from the start; others are scenery
  // until their node moves.
  c.moving = c.is_character() || c.attached;
  o.node().add_watch(move_sink);  // its moves reach push() from now on
  c.seen_pos = o.node().position();
  c.seen_rot = o.node().rotation();
  c.seen_scale = o.node().lossy_scale();
  // The pose is set before set_lone_group() inserts the object, because Bullet takes the
  // broadphase bounds from it at that moment.
  const btTransform t = lone_transform(c, c.seen_pos, c.seen_rot);
  c.object->setWorldTransform(t);
  c.object->setInterpolationWorldTransform(t);
  list_add(lone, c, &ColliderState::lone_index);
  set_lone_group(c);
}

// Bullet fixes group and mask on insertion, so the object is taken out and put back whenever
// moving changes. The three flags are cleared first so that an old static flag cannot remain
// beside a new kinematic one.
void PhysicsImpl::set_lone_group(ColliderState& c) {
  if (c.in_world) extract(*c.object);
  int flags = c.object->getCollisionFlags() &
              ~(btCollisionObject::CF_STATIC_OBJECT | btCollisionObject::CF_KINEMATIC_OBJECT |
                btCollisionObject::CF_NO_CONTACT_RESPONSE);
  flags |= c.moving ? btCollisionObject::CF_KINEMATIC_OBJECT : btCollisionObject::CF_STATIC_OBJECT;
  if (c.proxy.trigger) flags |= btCollisionObject::CF_NO_CONTACT_RESPONSE;
  c.object->setCollisionFlags(flags);
  const int group = c.proxy.trigger ? (c.moving ? MOVING_TRIGGER : STATIC_TRIGGER)
                                    : (c.moving ? MOVING_SOLID : STATIC_SOLID);
  insert(*c.object, group);
  c.in_world = true;
  // Without the forcing argument Bullet ignores activate() on kinematic objects.
  if (c.moving) c.object->activate(true);
}

// ---- bodies --------------------------------------------------------------

void PhysicsImpl::add_body(BodyState& b) {
  if (b.enabled) return;
  b.enabled = true;
  list_add(bodies, b);
  b.shape_dirty = true;
  // Colliders and wheels below may have been lone or held by a body further up; marking them makes
  // each look for its nearest live body again.
  mark_subtree_dirty(b.rb->object());
}

void PhysicsImpl::remove_body(BodyState& b) {
  if (!b.enabled) return;
  // Joints, parts and wheels are released while the Bullet body still exists.
  drop_body_links(b);
  if (b.in_world) extract(*b.object);
  b.in_world = false;
  list_remove(bodies, b);
  b.enabled = false;
  b.object.reset();
  b.compound.reset();
}

void PhysicsImpl::drop_body_links(BodyState& b) {
  // A copy, so that disconnect() is free to change b.joints during the loop.
  std::vector<JointState*> links = b.joints;
  for (JointState* j : links) disconnect(*j);
  // With body cleared here, the later detach() of each part does not rebuild the body being
  // removed. The dirty mark sends the part to a body further up or to an object of its own.
  for (ColliderState* part : b.parts) {
    part->body = nullptr;
    part->part_index = -1;
    part->dirty = true;
  }
  b.parts.clear();
  for (WheelState* w : b.wheels) {
    w->body = nullptr;
    w->dirty = true;
  }
  b.wheels.clear();
  // Triggers and meshes that moved with the body move on their own now.
  for (ColliderState* c : colliders)
    if (c->attached == b.rb) c->dirty = true;
  pending = true;
}

void PhysicsImpl::mark_subtree_dirty(Object& root) {
  std::vector<Collider*> found;
  root.get_components_in_children(found);
  for (Collider* c : found)
    if (c->state() && c->state()->enabled) c->state()->dirty = true;
  std::vector<WheelCollider*> wheels_below;
  root.get_components_in_children(wheels_below);
  for (WheelCollider* w : wheels_below)
    if (w->state() && w->state()->enabled) w->state()->dirty = true;
  pending = true;
}

// ---- wheels and joints ---------------------------------------------------

void PhysicsImpl::add_wheel(WheelState& w) {
  if (w.enabled) return;
  w.enabled = true;
  list_add(wheels, w);
  w.dirty = true;
  pending = true;
}

void PhysicsImpl::remove_wheel(WheelState& w) {
  if (!w.enabled) return;
  if (w.body) {
    auto& list = w.body->wheels;
    list.erase(std::find(list.begin(), list.end(), &w));
    w.body = nullptr;
  }
  list_remove(wheels, w);
  w.enabled = false;
}

// Also called for a wheel that already has a body, so the old link is removed first. Without a
// live body the wheel stays in the list but no longer dirty, so it is not searched for again until
// something marks it, such as add_body() above it.
void PhysicsImpl::attach_wheel(WheelState& w) {
  w.dirty = false;
  if (w.body) {
    auto& list = w.body->wheels;
    list.erase(std::find(list.begin(), list.end(), &w));
    w.body = nullptr;
  }
  RigidBody* rb = live_body_above(w.wheel->object());
  if (!rb) {
    // The flag keeps the message to one per wheel, however often it is attached again.
    if (!w.reported)
      Log::error(
          "WheelCollider on '{}' has no enabled RigidBody on its object or above; it "
          "does nothing",
          w.wheel->object().path());
    w.reported = true;
    w.grounded = false;
    return;
  }
  w.body = rb->state();
  w.body->wheels.push_back(&w);
  // These settings belong to the body, so with several wheels setting them, the last one attached
  // wins.
  if (w.substeps_set) {
    w.body->substep_threshold = w.substep_threshold;
    w.body->steps_below = w.steps_below;
    w.body->steps_above = w.steps_above;
  }
}

void PhysicsImpl::add_joint(JointState& j) {
  if (j.enabled) return;
  j.enabled = true;
  list_add(joints, j);
  // No dirty mark is needed: prepare() connects any joint that has no constraint.
  pending = true;
}

void PhysicsImpl::remove_joint(JointState& j) {
  if (!j.enabled) return;
  disconnect(j);
  list_remove(joints, j);
  j.enabled = false;
}

// ---- the pass before each step and query ----------------------------------

void PhysicsImpl::prepare() {
  if (!pending) return;
  // Cleared before the work, so that a request made during the pass is kept for the next one.
  pending = false;
  // The order matters: attaching colliders marks bodies for rebuilding, and rebuilding a body
  // makes its Bullet object and drops its joints, so joints are connected last.
  for (size_t i = 0; i < colliders.size(); ++i)
    if (colliders[i]->dirty) attach(*colliders[i]);
  for (BodyState* b : bodies)
    if (b->shape_dirty) rebuild_body(*b);
  for (WheelState* w : wheels)
    if (w->dirty) attach_wheel(*w);
  for (JointState* j : joints)
    if (!j->constraint) connect(*j);
}

}  // namespace wh::detail
