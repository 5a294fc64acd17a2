#include "platform/physics/physics.hpp"

#include <cmath>

#include "platform/core/log.hpp"
#include "platform/core/world.hpp"
#include "platform/physics/collider.hpp"
#include "platform/physics/internal/physics_impl.hpp"
#include "platform/physics/internal/queries.hpp"

namespace wh {

RigidBody* RaycastHit::rigidbody() const {
  return collider ? collider->attachedRigidbody() : nullptr;
}

namespace detail {

static btDefaultCollisionConstructionInfo collision_pools() {
  // Bullet makes and walks its pools in full when a world starts, so smaller ones start
  // sooner; contacts beyond them come from the heap.
  btDefaultCollisionConstructionInfo info;
  info.m_defaultMaxPersistentManifoldPoolSize = 1024;
  info.m_defaultMaxCollisionAlgorithmPoolSize = 1024;
  return info;
}

PhysicsImpl::PhysicsImpl(World& w)
    : world(w),
      config(collision_pools()),
      dispatcher(&config),
      dynamics(&dispatcher, &broadphase, &solver, &config),
      move_sink(w.open_move_sink()) {
  dynamics.setGravity(btVector3(0, -9.81f, 0));
  // Objects that do not move keep their bounds; the ones we move update theirs.
  dynamics.setForceUpdateAllAabbs(false);
  dynamics.getPairCache()->setOverlapFilterCallback(&filter);
}

PhysicsImpl::~PhysicsImpl() {
  // The world takes its components down before its systems, so normally nothing is left;
  // whatever is, leaves Bullet here so that neither side frees the other's objects twice.
  for (JointState* j : joints) disconnect(*j);
  for (BodyState* b : bodies)
    if (b->in_world) extract(*b->object);
  for (ColliderState* c : lone)
    if (c->in_world) extract(*c->object);
}

}  // namespace detail

Physics::Physics(World& world) : impl_(std::make_unique<detail::PhysicsImpl>(world)) {}

Physics::~Physics() = default;

void Physics::fixed_step(float dt) {
  detail::PhysicsImpl& p = *impl_;
  p.prepare();
  p.push(dt);
  p.drive_vehicles(dt);
  // One Bullet step of exactly `dt`: a zero sub-step count makes Bullet take the given
  // time as its step, so the frame loop's accumulator is the only one.
  p.dynamics.stepSimulation(dt, 0);
  p.pull();
  p.triggers.detect(*p.broadphase.getOverlappingPairCache());
  p.triggers.deliver(p.world);
}

std::optional<RaycastHit> Physics::raycast(Vec3 origin, Vec3 direction, float max_distance,
                                           uint32_t layer_mask, bool hit_triggers) {
  impl_->prepare();
  return detail::cast_ray(*impl_, origin, direction, max_distance, layer_mask, hit_triggers);
}

std::optional<RaycastHit> Physics::sphere_cast(Vec3 origin, float radius, Vec3 direction,
                                               float max_distance, uint32_t layer_mask,
                                               bool hit_triggers) {
  impl_->prepare();
  return detail::cast_sphere(*impl_, origin, radius, direction, max_distance, layer_mask,
                             hit_triggers);
}

Vec3 Physics::gravity() const {
  return detail::to_vec(impl_->dynamics.getGravity());
}

void Physics::set_gravity(Vec3 g) {
  impl_->dynamics.setGravity(detail::to_bt(g));
  for (detail::BodyState* b : impl_->bodies)
    if (b->object && !(b->object->getFlags() & BT_DISABLE_WORLD_GRAVITY)) {
      b->object->setGravity(detail::to_bt(g));
      b->object->activate();
    }
}

size_t Physics::trigger_overlap_count() const {
  return impl_->triggers.overlap_count();
}

}  // namespace wh
