// The character controller's move in three passes, each a sweep of the capsule that slides
// along what it meets: up (a jump, plus the step height when walking on ground), sideways,
// and down (gravity, plus the step height again, which puts the capsule onto a step it
// passed over or keeps it on a slope it walks down).
#include "platform/physics/internal/character_motion.hpp"

#include <algorithm>
#include <cmath>

#include "platform/core/object.hpp"
#include "platform/physics/character_controller.hpp"
#include "platform/physics/internal/queries.hpp"

namespace wh::detail {
namespace {

constexpr int MAX_SLIDES = 4;
constexpr int MAX_RECOVERY = 4;
constexpr float EDGE_PROBE = 0.02f;

enum class Pass { UP, SIDE, DOWN };

// Contacts of the capsule with static and kinematic scenery, for pushing it out.
class Overlaps : public btCollisionWorld::ContactResultCallback {
 public:
  explicit Overlaps(const btCollisionObject* self) : self_(self) {}

  bool needsCollision(btBroadphaseProxy* bp) const override {
    const auto* o = static_cast<const btCollisionObject*>(bp->m_clientObject);
    const Proxy* px = proxy_of(o);
    if (o == self_ || !px || px->trigger || px->dynamic) return false;
    const Proxy* me = proxy_of(self_);
    return !(me && px->owner && me->owner &&
             (px->owner == me->owner || px->owner->is_child_of(me->owner)));
  }

  btScalar addSingleResult(btManifoldPoint& cp, const btCollisionObjectWrapper* a, int, int,
                           const btCollisionObjectWrapper*, int, int) override {
    const float depth = -cp.getDistance();
    if (depth <= deepest) return 0;
    deepest = depth;
    push = a->getCollisionObject() == self_ ? cp.m_normalWorldOnB : -cp.m_normalWorldOnB;
    push *= depth;
    return 0;
  }

  float deepest = 1e-4f;
  btVector3 push{0, 0, 0};

 private:
  const btCollisionObject* self_;
};

struct Mover {
  PhysicsImpl& p;
  btRigidBody& self;
  const btConvexShape& shape;
  float skin;
  float min_up;  // cosine of the slope limit
  Vec3 pos{0.0f};
  int flags = 0;
  bool grounded = false;
  bool steep_landing = false;

  bool walkable(Vec3 n) const { return n.y >= min_up - 1e-4f; }

  // The rounded foot of the capsule meets the edge of a step with a steep contact normal;
  // what counts is the surface just beyond the touching point.
  bool stands_on_edge(const SweepHit& hit) const {
    Vec3 out = hit.point - pos;
    out.y = 0;
    if (glm::dot(out, out) < 1e-10f) return false;
    const Vec3 probe = hit.point + glm::normalize(out) * EDGE_PROBE;
    const GroundHit g = cast_solid_ray(p, to_bt(probe + Vec3(0, EDGE_PROBE, 0)),
                                       to_bt(probe - Vec3(0, 2 * EDGE_PROBE, 0)), &self);
    return g.hit && walkable(g.normal);
  }

  void recover() {
    for (int i = 0; i < MAX_RECOVERY; ++i) {
      self.setWorldTransform(btTransform(btQuaternion::getIdentity(), to_bt(pos)));
      Overlaps o(&self);
      p.dynamics.contactTest(&self, o);
      if (o.push.isZero()) return;
      pos += to_vec(o.push);
    }
  }

  void slide(Vec3 motion, Pass pass, bool rising) {
    Vec3 remaining = motion;
    for (int i = 0; i < MAX_SLIDES; ++i) {
      const float len = glm::length(remaining);
      if (len < 1e-6f) return;
      const Vec3 dir = remaining / len;
      const SweepHit hit = sweep_shape(p, shape, pos, pos + remaining, &self);
      if (!hit.hit) {
        pos += remaining;
        return;
      }
      // Stop `skin` short of the surface, measured along its normal.
      const float facing = std::max(-glm::dot(dir, hit.normal), 0.1f);
      const float advance = std::max(len * hit.fraction - skin / facing, 0.0f);
      pos += dir * advance;
      Vec3 left = dir * (len - advance);
      Vec3 n = hit.normal;
      if (pass == Pass::UP) {
        if (rising) flags |= CollisionFlags::Above;
        return;
      }
      if (pass == Pass::DOWN) {
        if (walkable(n) || stands_on_edge(hit)) {
          grounded = true;
          flags |= CollisionFlags::Below;
          return;
        }
        steep_landing = true;
        flags |= CollisionFlags::Sides;
      } else {
        flags |= CollisionFlags::Sides;
        // A wall or a slope too steep to walk: slide along it without climbing it.
        if (!walkable(n)) {
          n.y = 0;
          if (glm::dot(n, n) < 1e-8f) return;
          n = glm::normalize(n);
        }
      }
      left -= n * glm::dot(left, n);
      remaining = left;
    }
  }

  void run(Vec3 motion, float step) {
    const Vec3 horizontal(motion.x, 0, motion.z);
    const float up = std::max(motion.y, 0.0f);
    const float before = pos.y;
    if (step + up > 0) slide(Vec3(0, step + up, 0), Pass::UP, up > 0);
    const float step_used = std::max(pos.y - before - up, 0.0f);
    if (glm::dot(horizontal, horizontal) > 0) slide(horizontal, Pass::SIDE, false);
    const float drop = step_used + std::max(-motion.y, 0.0f);
    if (drop > 0) slide(Vec3(0, -drop, 0), Pass::DOWN, false);
  }
};

}  // namespace

MoveResult move_character(PhysicsImpl& p, ColliderState& c, Vec3 motion, float step_offset,
                          float slope_limit, float skin, bool was_grounded) {
  MoveResult r;
  if (!c.object || !c.in_world || !c.shape) return r;
  const Node& n = c.collider->node();
  const Quat rot = n.rotation();
  const Vec3 start = n.position() + rot * c.offset;
  const float min_up = std::cos(std::clamp(slope_limit, 0.0f, 180.0f) * math::DEG2RAD);
  const auto& shape = static_cast<const btConvexShape&>(*c.shape);

  Mover m{p, *c.object, shape, skin, min_up};
  m.pos = start;
  m.recover();
  const Vec3 recovered = m.pos;
  const bool sideways = motion.x != 0 || motion.z != 0;
  const float step = was_grounded && sideways ? std::max(step_offset, 0.0f) : 0.0f;
  m.run(motion, step);
  if (step > 0 && m.steep_landing) {
    // The step took it onto ground too steep to stand on: walk without stepping.
    Mover again{p, *c.object, shape, skin, min_up};
    again.pos = recovered;
    again.run(motion, 0);
    m.pos = again.pos;
    m.flags = again.flags;
    m.grounded = again.grounded;
  }
  r.displacement = m.pos - start;
  r.flags = m.flags;
  r.grounded = m.grounded;
  return r;
}

}  // namespace wh::detail
