// Joints in Bullet: made once both bodies are in the simulation, unmade when either leaves.
#include "platform/core/log.hpp"
#include "platform/core/object.hpp"
#include "platform/physics/hinge_joint.hpp"
#include "platform/physics/internal/physics_impl.hpp"
#include "platform/physics/joint.hpp"
#include "platform/physics/rigid_body.hpp"

namespace wh::detail {
namespace {

// Gives the body's state only if a constraint can refer to it now: the component is enabled and
// its Bullet object exists and is in the simulation. Otherwise null.
BodyState* ready(RigidBody* rb) {
  if (!rb || !rb->active_and_enabled() || !rb->state()) return nullptr;
  BodyState* b = rb->state();
  return b->in_world && b->object ? b : nullptr;
}

// Bullet wants pivots and axes in each body's own frame, so the world-space values are carried
// through the inverse of the body's transform. Without `b` the constraint holds `a` to a fixed
// point in the world.
std::unique_ptr<btTypedConstraint> make(const Joint& j, BodyState& a, BodyState* b,
                                        const btVector3& pivot_world, const btVector3& pivot_b) {
  const btTransform ta = a.object->getWorldTransform();
  const btVector3 in_a = ta.inverse() * pivot_world;
  const btVector3 in_b = b ? b->object->getWorldTransform().inverse() * pivot_b : pivot_b;
  if (j.kind() == Joint::Kind::BALL) {
    if (b) return std::make_unique<btPoint2PointConstraint>(*a.object, *b->object, in_a, in_b);
    return std::make_unique<btPoint2PointConstraint>(*a.object, in_a);
  }
  const auto& h = static_cast<const HingeJoint&>(j);
  const Vec3 axis = glm::length(h.axis) > 1e-6f ? glm::normalize(h.axis) : math::RIGHT;
  const btVector3 axis_world = to_bt(j.node().transform_direction(axis));
  // The transposed basis is the inverse rotation; an axis is a direction, so the body's position
  // must not enter.
  const btVector3 axis_a = ta.getBasis().transpose() * axis_world;
  std::unique_ptr<btHingeConstraint> c;
  if (b) {
    const btVector3 axis_b = b->object->getWorldTransform().getBasis().transpose() * axis_world;
    c = std::make_unique<btHingeConstraint>(*a.object, *b->object, in_a, in_b, axis_a, axis_b);
  } else {
    c = std::make_unique<btHingeConstraint>(*a.object, in_a, axis_a);
  }
  if (h.useLimits) c->setLimit(h.limits.min * math::DEG2RAD, h.limits.max * math::DEG2RAD);
  return c;
}

}  // namespace

// Returns false when the joint cannot be made yet. Call it only for a joint without a constraint:
// replacing `j.constraint` would destroy one that the world still points to.
bool PhysicsImpl::connect(JointState& j) {
  Joint& joint = *j.joint;
  BodyState* a = ready(joint.body());
  // An empty connectedBody ties the body to the world; a connected body that is gone or
  // switched off ties it to nothing until it is back.
  const bool to_world = joint.connectedBody.empty();
  RigidBody* other = joint.connectedBody.get();
  BodyState* b = other ? ready(other) : nullptr;
  if (!a || (!to_world && !b)) {
    // Only a missing body on the joint's own object is logged, and once per joint; a body that is
    // merely not ready fails quietly.
    if (!joint.body() && !j.reported) {
      Log::error("{} on '{}' needs a RigidBody on its own object", joint.type().name,
                 joint.object().path());
      j.reported = true;
    }
    return false;
  }
  if (b == a) return false;
  const btVector3 pivot = to_bt(joint.node().transform_point(joint.anchor));
  // By default both bodies share the joint's anchor point, so the joint starts with no gap to
  // close. A separate connected anchor is placed through the other body's node.
  btVector3 pivot_b = pivot;
  if (b && !joint.autoConfigureConnectedAnchor)
    pivot_b = to_bt(other->node().transform_point(joint.connectedAnchor));
  j.constraint = make(joint, *a, b, pivot, pivot_b);
  // Bullet's flag means "disable collisions between the linked bodies", hence the negation. The
  // world keeps a plain pointer, while `j` owns the constraint.
  dynamics.addConstraint(j.constraint.get(), !joint.enableCollision);
  j.a = a;
  j.b = b;
  a->joints.push_back(&j);
  if (b) b->joints.push_back(&j);
  // A sleeping body would not respond to the new constraint.
  a->object->activate(true);
  if (b) b->object->activate(true);
  return true;
}

// Has to run while both body states still exist, because it edits their joint lists. Does nothing
// for a joint that was not connected.
void PhysicsImpl::disconnect(JointState& j) {
  if (!j.constraint) return;
  dynamics.removeConstraint(j.constraint.get());
  for (BodyState* s : {j.a, j.b}) {
    if (!s) continue;
    auto& list = s->joints;
    list.erase(std::remove(list.begin(), list.end(), &j), list.end());
    // Wakes the body so that it can move now that nothing holds it; its Bullet object may already
    // be gone.
    if (s->object) s->object->activate(true);
  }
  j.constraint.reset();
  j.a = j.b = nullptr;
  // Signals that something waits to be attached, so the joint can be made again.
  pending = true;
}

}  // namespace wh::detail
