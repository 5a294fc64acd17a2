// Before each step the game's changes go into Bullet: moved nodes, changed settings,
// written velocities and pushes. After it the results come out: dynamic bodies move their
// nodes and report their velocities.
#include <algorithm>
#include <cmath>

#include "platform/core/log.hpp"
#include "platform/core/object.hpp"
#include "platform/core/world.hpp"
#include "platform/physics/collider.hpp"
#include "platform/physics/internal/physics_impl.hpp"
#include "platform/physics/rigid_body.hpp"

namespace wh::detail {
namespace {

// A node that moves further than this in one step jumped there: its collider arrives
// without sweeping the way in between at that speed.
constexpr float JUMP_DISTANCE = 2.0f;
constexpr float JUMP_ANGLE = 1.0f;  // radians
// Beyond this a body has run away (metres from the origin, metres or radians per second).
constexpr float RUNAWAY = 1e7f;

// Distances are compared squared to spare a root: a shift of 2 m gives 4, which is not above 4, so
// it still counts as motion and not as a jump.
bool jumped(const btTransform& from, const btTransform& to) {
  return (to.getOrigin() - from.getOrigin()).length2() > JUMP_DISTANCE * JUMP_DISTANCE ||
         from.getRotation().angleShortestPath(to.getRotation()) > JUMP_ANGLE;
}

// A finite value so large that its square overflows to infinity also fails the limits below, so it
// counts as unhealthy too.
bool healthy(const btRigidBody& o) {
  const btTransform& t = o.getWorldTransform();
  if (!finite(t)) return false;
  const Vec3 v = to_vec(o.getLinearVelocity());
  const Vec3 w = to_vec(o.getAngularVelocity());
  if (!finite(v) || !finite(w)) return false;
  const Vec3 p = to_vec(t.getOrigin());
  return glm::dot(p, p) < RUNAWAY * RUNAWAY && glm::dot(v, v) < RUNAWAY * RUNAWAY &&
         glm::dot(w, w) < RUNAWAY * RUNAWAY;
}

// Bullet multiplies impulses and forces by this factor axis by axis, so a 0 blocks them:
// FreezePositionY alone gives (1, 0, 1).
btVector3 linear_factor(int k) {
  using C = RigidbodyConstraints;
  return btVector3(k & C::FreezePositionX ? 0 : 1, k & C::FreezePositionY ? 0 : 1,
                   k & C::FreezePositionZ ? 0 : 1);
}

btVector3 angular_factor(int k) {
  using C = RigidbodyConstraints;
  return btVector3(k & C::FreezeRotationX ? 0 : 1, k & C::FreezeRotationY ? 0 : 1,
                   k & C::FreezeRotationZ ? 0 : 1);
}

// Bullet damps by (1 - d)^dt per step; drag slows by 1 / (1 + drag dt) per step.
float bullet_damping(float drag) {
  // Written as a negation so that a NaN drag ends here as well and gives no damping.
  if (!(drag > 0)) return 0;
  const float dt = Clock::FIXED_DELTA;
  // Setting (1 - d)^dt equal to 1 / (1 + drag dt) and solving for d gives this. With drag 1 and a
  // step of 0.02 s, d is 1 - (1 / 1.02)^50, about 0.63, and Bullet's (1 - 0.63)^0.02 is again
  // about 1 / 1.02.
  return std::clamp(1.0f - std::pow(1.0f / (1.0f + drag * dt), 1.0f / dt), 0.0f, 1.0f);
}

// True when the body's colliders moved against the body or were rescaled; a collider
// moved to another parent is marked for attaching anew.
bool parts_changed(BodyState& b, bool& pending) {
  const Node& n = b.rb->node();
  if (n.lossy_scale() != b.seen_scale) return true;
  const Vec3 body_pos = n.position();
  const Quat inverse = glm::conjugate(n.rotation());
  const Object* own = &b.rb->object();
  for (ColliderState* part : b.parts) {
    const Object& o = part->collider->object();
    // The collider may no longer belong to this body, so its pose relative to it means nothing
    // here; the remaining parts are still checked.
    if (ancestry(o) != part->seen_chain) {
      part->dirty = true;
      pending = true;
      continue;
    }
    // A collider on the body's own object moves with it, and its scale was compared above.
    if (&o == own) continue;
    const Node& pn = o.node();
    // The collider's centre in the body's frame: moving the body with its children leaves it
    // unchanged, so ordinary motion causes no rebuild.
    const Vec3 rel = inverse * (pn.position() + pn.rotation() * part->offset - body_pos);
    // This is a squared length, so the tolerance is 0.0001 units; it absorbs the rounding of the
    // world poses.
    if (glm::dot(rel - part->rel_pos, rel - part->rel_pos) > 1e-8f) return true;
    if (math::angle_between(inverse * pn.rotation(), part->rel_rot) > 0.01f) return true;
    if (pn.lossy_scale() != part->seen_scale) return true;
  }
  return false;
}

}  // namespace

// Returns true when apply_mass has to run. A NaN mass differs from any stored one, so it reaches
// the warning instead of passing as unchanged.
bool PhysicsImpl::take_mass(BodyState& b) {
  RigidBody& rb = *b.rb;
  if (rb.mass == b.mass) return false;
  if (std::isfinite(rb.mass) && rb.mass > 0) {
    b.mass = rb.mass;
    return true;
  }
  Log::warning("RigidBody on '{}': mass {} ignored (a mass must be above 0)", rb.object().path(),
               rb.mass);
  // Without an earlier valid mass to fall back on, the body gets 1. Writing the result back to the
  // component keeps the warning from repeating at the next step.
  if (!(b.mass > 0)) b.mass = 1;
  rb.mass = b.mass;
  return true;
}

// Switches the Bullet body between kinematic and dynamic, or gives it a new mass. It leaves the
// world meanwhile because the group it is inserted with depends on the kind.
void PhysicsImpl::apply_mass(BodyState& b) {
  btRigidBody& o = *b.object;
  if (b.in_world) extract(o);
  const int flags = o.getCollisionFlags() &
                    ~(btCollisionObject::CF_STATIC_OBJECT | btCollisionObject::CF_KINEMATIC_OBJECT);
  if (b.kinematic) {
    // Bullet marks a body of mass 0 as static inside setMassProps. The flags, computed before with
    // that bit cleared, must therefore be set after this call, or the body would stay static as
    // well as kinematic.
    o.setMassProps(0, btVector3(0, 0, 0));
    o.setCollisionFlags(flags | btCollisionObject::CF_KINEMATIC_OBJECT);
    o.setLinearVelocity(btVector3(0, 0, 0));
    o.setAngularVelocity(btVector3(0, 0, 0));
  } else {
    // A cube of side 1 has inertia mass / 6 about each axis, so a mass of 12 gives 2. A real
    // collision shape replaces this value below.
    btVector3 inertia(b.mass, b.mass, b.mass);
    inertia /= 6;  // a body without colliders turns like a unit cube
    if (o.getCollisionShape() != &b.empty)
      o.getCollisionShape()->calculateLocalInertia(b.mass, inertia);
    o.setCollisionFlags(flags);
    o.setMassProps(b.mass, inertia);
    o.updateInertiaTensor();
  }
  b.proxy.dynamic = !b.kinematic;
  insert(o, b.kinematic ? MOVING_SOLID : DYNAMIC);
  b.in_world = true;
  // The argument forces the wake-up; without it Bullet ignores the call for kinematic bodies.
  o.activate(true);
}

// Compares the component's fields with the copies taken when they were last applied, so an
// unchanged body costs a few comparisons. Mass and kind come first because gravity depends on
// them.
void PhysicsImpl::apply_settings(BodyState& b) {
  RigidBody& rb = *b.rb;
  btRigidBody& o = *b.object;
  bool remake = take_mass(b);
  if (rb.isKinematic != b.kinematic) {
    b.kinematic = rb.isKinematic;
    remake = true;
  }
  if (remake) apply_mass(b);
  if (rb.drag != b.drag || rb.angularDrag != b.angular_drag) {
    b.drag = rb.drag;
    b.angular_drag = rb.angularDrag;
    o.setDamping(bullet_damping(rb.drag), bullet_damping(rb.angularDrag));
  }
  // Bullet keeps gravity as a force, acceleration times mass, so it is set again whenever the mass
  // or kind was remade.
  if (rb.useGravity != b.use_gravity || remake) {
    b.use_gravity = rb.useGravity;
    const int f = o.getFlags() & ~BT_DISABLE_WORLD_GRAVITY;
    // The flag stops the world from giving the body its own gravity when the body is added or the
    // world's gravity changes; the zero set below removes what it already had.
    o.setFlags(rb.useGravity ? f : f | BT_DISABLE_WORLD_GRAVITY);
    o.setGravity(rb.useGravity ? dynamics.getGravity() : btVector3(0, 0, 0));
  }
  if (rb.constraints != b.constraints) {
    b.constraints = rb.constraints;
    o.setLinearFactor(linear_factor(b.constraints));
    o.setAngularFactor(angular_factor(b.constraints));
    // The factors filter new impulses but leave existing speed alone. With Y newly frozen, a
    // velocity of (3, -2, 0) has to be cut to (3, 0, 0) here or the body would keep falling.
    o.setLinearVelocity(o.getLinearVelocity() * o.getLinearFactor());
    o.setAngularVelocity(o.getAngularVelocity() * o.getAngularFactor());
  }
  // Assigning centerOfMass from code fixes it there.
  if (b.automatic_com && rb.automaticCenterOfMass && rb.centerOfMass != b.manual_com)
    rb.automaticCenterOfMass = false;
  if (rb.automaticCenterOfMass != b.automatic_com ||
      (!rb.automaticCenterOfMass && rb.centerOfMass != b.manual_com)) {
    if (finite(rb.centerOfMass)) {
      rebuild_body(b);
    } else {
      // Both fields go back together, since the assignment may just have switched the automatic
      // mode off above; the next step then finds no difference.
      rb.centerOfMass = b.manual_com;
      rb.automaticCenterOfMass = b.automatic_com;
    }
  }
}

// The flag limits this to one warning, so a body that fails at every step does not flood the log.
void PhysicsImpl::report_runaway(BodyState& b, const char* what) {
  if (b.reported) return;
  b.reported = true;
  Log::warning("RigidBody on '{}': {}; reset to its last good pose", b.rb->object().path(), what);
}

void PhysicsImpl::push(float) {
  // Only colliders whose node (or an ancestor) moved since the last step: scenery that
  // stays put costs nothing here. In the order of the list of lone colliders.
  if (move_sink < 0) {  // the world has no sink left for us: look at every one
    for (ColliderState* c : lone) sync_lone(*c);
    // Emptied so that the pass over moved objects below finds nothing and no collider is synced
    // twice.
    moved_objects.clear();
  } else {
    moved_objects.clear();
    world.take_moved(move_sink, moved_objects);
  }
  moved_lone.clear();
  for (Object* o : moved_objects)
    for (const auto& comp : o->components())
      if (auto* col = dynamic_cast<Collider*>(comp.get()))
        if (ColliderState* c = col->state(); c && c->lone_index >= 0) moved_lone.push_back(c);
  // Sorting makes the order of updates in Bullet independent of the order in which the nodes were
  // reported as moved.
  std::sort(
      moved_lone.begin(), moved_lone.end(),
      [](const ColliderState* a, const ColliderState* b) { return a->lone_index < b->lone_index; });
  for (ColliderState* c : moved_lone) sync_lone(*c);
  for (BodyState* b : bodies)
    if (b->in_world) push_body(*b);
}

// The order matters: a rebuild and the settings come first, then the pose, then assigned
// velocities, and pushes last so that they add to a velocity assigned in the same step.
void PhysicsImpl::push_body(BodyState& b) {
  RigidBody& rb = *b.rb;
  if (parts_changed(b, pending)) rebuild_body(b);
  apply_settings(b);
  btRigidBody& o = *b.object;
  Node& n = rb.node();
  Vec3 p = n.position();
  Quat q = n.rotation();
  // Exact comparison is enough, because pull_body stores the pose it reads back from the node; a
  // difference means something else moved it.
  const bool moved = p != b.seen_pos || q != b.seen_rot;
  const bool target = b.has_target_pos || b.has_target_rot;
  if (b.has_target_pos) p = b.target_pos;
  if (b.has_target_rot) q = glm::normalize(b.target_rot);
  // A target lasts for one step. The copy in moved_by_target tells pull_body to write a kinematic
  // body's pose back to its node.
  b.has_target_pos = b.has_target_rot = false;
  b.moved_by_target = target;
  if ((moved || target) && finite(p) && finite(q)) {
    // Bullet places a body by its centre of mass: an unrotated node at (1, 0, 0) with com (0, 0.5,
    // 0) puts it at (1, 0.5, 0).
    const btTransform t = make_transform(p + q * b.com, q);
    // Bullet derives a kinematic body's velocity from the gap between its interpolation transform
    // and its new one. Leaving the old one in place makes a 0.1 m move in 0.02 s act as 5 m/s; a
    // jump closes the gap and gives no speed. A target is swept however far it lies.
    const bool jump = !b.kinematic || (!target && jumped(o.getWorldTransform(), t));
    o.setWorldTransform(t);
    if (jump) o.setInterpolationWorldTransform(t);
    o.activate(true);
    b.seen_pos = n.position();
    b.seen_rot = n.rotation();
  } else if (moved) {
    report_runaway(b, "moved to a non-finite pose");
  }
  if (b.kinematic) return;

  // pull_body stores the same value in both fields, so a difference means the velocity was
  // assigned since. A rejected value is overwritten by the next pull.
  if (rb.velocity != b.seen_velocity) {
    if (finite(rb.velocity)) {
      o.setLinearVelocity(to_bt(rb.velocity) * o.getLinearFactor());
      o.activate(true);
    } else {
      report_runaway(b, "velocity set to a non-finite value");
    }
  }
  if (rb.angularVelocity != b.seen_angular) {
    if (finite(rb.angularVelocity)) {
      o.setAngularVelocity(to_bt(rb.angularVelocity) * o.getAngularFactor());
      o.activate(true);
    } else {
      report_runaway(b, "angular velocity set to a non-finite value");
    }
  }
  const bool pushed = b.impulse != Vec3(0.0f) || b.delta_v != Vec3(0.0f) ||
                      b.angular_impulse != Vec3(0.0f) || b.delta_w != Vec3(0.0f);
  if (pushed) {
    if (finite(b.impulse) && finite(b.delta_v) && finite(b.angular_impulse) && finite(b.delta_w)) {
      // Impulses are divided by the mass and delta_v is not: at mass 2, an impulse of 4 adds 2 m/s
      // and a delta_v of 4 adds 4. Bullet applies the freeze factors to impulses itself, while the
      // direct velocity changes need them here.
      o.applyCentralImpulse(to_bt(b.impulse));
      o.setLinearVelocity(o.getLinearVelocity() + to_bt(b.delta_v) * o.getLinearFactor());
      o.applyTorqueImpulse(to_bt(b.angular_impulse));
      o.setAngularVelocity(o.getAngularVelocity() + to_bt(b.delta_w) * o.getAngularFactor());
      o.activate(true);
    } else {
      report_runaway(b, "pushed by a non-finite force");
    }
    // Cleared after a rejected push too, or one non-finite value would spoil the sums of later
    // steps.
    b.impulse = b.delta_v = b.angular_impulse = b.delta_w = Vec3(0.0f);
  }
}

void PhysicsImpl::pull() {
  for (BodyState* b : bodies)
    if (b->in_world) pull_body(*b);
}

void PhysicsImpl::pull_body(BodyState& b) {
  RigidBody& rb = *b.rb;
  btRigidBody& o = *b.object;
  // A kinematic node is the source of its pose, so it is written only when a target moved the body
  // in its place.
  const bool write_pose = !b.kinematic || b.moved_by_target;
  b.moved_by_target = false;
  if (!b.kinematic && !healthy(o)) {
    report_runaway(b, "the simulation produced a non-finite or runaway motion");
    o.setWorldTransform(b.last_good);
    o.setInterpolationWorldTransform(b.last_good);
    o.setLinearVelocity(btVector3(0, 0, 0));
    o.setAngularVelocity(btVector3(0, 0, 0));
    o.clearForces();
    o.forceActivationState(ACTIVE_TAG);
    // The broadphase bounds were computed from the bad pose and have to follow the body back.
    dynamics.updateSingleAabb(&o);
  }
  const btTransform& t = o.getWorldTransform();
  // A sleeping body whose pose was already written leaves its node alone; one that fell asleep at
  // a new pose is still written once.
  if (write_pose && !(t == b.last_good && !o.isActive())) {
    b.last_good = t;
    const Quat q = glm::normalize(to_quat(t.getRotation()));
    Node& n = rb.node();
    n.set_rotation(q);
    // Undoes the centre of mass offset added in push_body.
    n.set_position(to_vec(t.getOrigin()) - q * b.com);
    b.seen_pos = n.position();
    b.seen_rot = n.rotation();
  }
  rb.velocity = b.seen_velocity = to_vec(o.getLinearVelocity());
  rb.angularVelocity = b.seen_angular = to_vec(o.getAngularVelocity());
}

void PhysicsImpl::sync_lone(ColliderState& c) {
  const Object& o = c.collider->object();
  const Node& n = o.node();
  if (ancestry(o) != c.seen_chain || n.lossy_scale() != c.seen_scale) {
    c.dirty = true;  // re-attached (and its shape rebuilt) before the next step
    pending = true;
  }
  const Vec3 p = n.position();
  const Quat q = n.rotation();
  if (p == c.seen_pos && q == c.seen_rot) return;
  if (!finite(p) || !finite(q)) {
    if (!c.bad_pose_reported)
      Log::warning("{} on '{}': its node has a non-finite pose; the collider stays where it was",
                   c.collider->type().name, o.path());
    c.bad_pose_reported = true;
    return;
  }
  // A lone collider counts as still until its first move to a finite pose; its group is then
  // chosen anew, once, before it is placed.
  if (!c.moving) {
    c.moving = true;
    set_lone_group(c);
  }
  place_lone(c, p, q);
}

void PhysicsImpl::place_lone(ColliderState& c, Vec3 pos, Quat rot) {
  btRigidBody& o = *c.object;
  const btTransform t = lone_transform(c, pos, rot);
  // Measured before the new transform overwrites the old one, which is the starting point of the
  // move.
  const bool jump = jumped(o.getWorldTransform(), t);
  o.setWorldTransform(t);
  if (jump) o.setInterpolationWorldTransform(t);
  o.activate(true);
  dynamics.updateSingleAabb(&o);
  c.seen_pos = pos;
  c.seen_rot = rot;
}

}  // namespace wh::detail
