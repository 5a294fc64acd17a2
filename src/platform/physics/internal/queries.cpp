/*
 * Answers ray, sphere and shape queries against the Bullet world held by PhysicsImpl. Each query
 * turns its input into two end points, runs a callback over the segment and copies the closest
 * accepted hit into a plain result. The callbacks filter in two stages: whole objects are refused
 * by their Proxy before the narrow test, then single hits are refused by layer, because a layer
 * belongs to a collider and one Bullet body can hold several. None of the queries calls prepare(),
 * so colliders still waiting to be attached are not seen.
 */
#include "platform/physics/internal/queries.hpp"

#include <BulletCollision/NarrowPhaseCollision/btRaycastCallback.h>

#include <cmath>

#include "platform/core/object.hpp"
#include "platform/physics/collider.hpp"

namespace wh::detail {
namespace {

// Directions and distances as the Bullet queries want them; false for a useless query.
bool make_ray(Vec3 origin, Vec3 direction, float max_distance, Vec3& dir, float& dist) {
  const float len = glm::length(direction);
  // The comparisons are negated so that a NaN length or distance also fails; an infinite
  // max_distance passes and is handled below.
  if (!finite(origin) || !finite(direction) || !(len > 1e-12f) || !(max_distance > 0)) return false;
  dir = direction / len;
  // The end point is origin + dir * dist and has to be finite, so an endless ray is cut at 1e6
  // units.
  dist = std::isfinite(max_distance) ? max_distance : 1e6f;
  return true;
}

// An object without a Proxy belongs to no collider and is passed over.
bool wanted(const Proxy* px, const btCollisionObject* o, const btCollisionObject* skip,
            bool hit_triggers) {
  if (!px || o == skip) return false;
  return hit_triggers || !px->trigger;
}

// The layer can only be tested once the part is known: two colliders of one body may be on
// different layers, so index first picks the part and then its own layer decides.
Collider* part_of(const btCollisionObject* o, int index, uint32_t mask) {
  const Proxy* px = proxy_of(o);
  Collider* c = px ? px->part(index) : nullptr;
  if (!c || !(mask & layer_bit(c->layer()))) return nullptr;
  return c;
}

class RayCallback : public btCollisionWorld::RayResultCallback {
 public:
  RayCallback(uint32_t mask, bool triggers, const btCollisionObject* skip, bool exact = true)
      : mask_(mask), triggers_(triggers), skip_(skip) {
    // Bullet's default ray test against convex shapes stops a centimetre or so short of
    // boxes, and not always by the same amount; wheels resting on the hit would shake.
    // The GJK test is exact but now and then misses a large box far from its centre,
    // so a miss is tried again the default way (see ray_test).
    if (exact) m_flags |= btTriangleRaycastCallback::kF_UseGjkConvexCastRaytest;
  }

  // This replaces Bullet's own group and mask test, so the groups used for contacts play no part
  // in queries.
  bool needsCollision(btBroadphaseProxy* bp) const override {
    const auto* o = static_cast<const btCollisionObject*>(bp->m_clientObject);
    return wanted(proxy_of(o), o, skip_, triggers_);
  }

  // Returning the old m_closestHitFraction refuses a hit and lets the search go on behind it;
  // storing and returning the new one shortens the ray for everything tested later.
  btScalar addSingleResult(btCollisionWorld::LocalRayResult& r, bool normal_in_world) override {
    // A ray that starts inside a shape meets it at once: that shape is not in the way.
    if (r.m_hitFraction <= 0) return m_closestHitFraction;
    // For a compound Bullet puts the child index in m_triangleIndex, and for a mesh the triangle.
    // With no shape info, -1 makes Proxy::part() fall back to the first part.
    const int index = r.m_localShapeInfo ? r.m_localShapeInfo->m_triangleIndex : -1;
    Collider* c = part_of(r.m_collisionObject, index, mask_);
    if (!c) return m_closestHitFraction;
    // Set only after the layer test. Set earlier, a hit on an unwanted layer would hide wanted
    // colliders behind it.
    m_closestHitFraction = r.m_hitFraction;
    m_collisionObject = r.m_collisionObject;
    normal = normal_in_world
                 ? r.m_hitNormalLocal
                 : r.m_collisionObject->getWorldTransform().getBasis() * r.m_hitNormalLocal;
    collider = c;
    return r.m_hitFraction;
  }

  btVector3 normal{0, 0, 0};
  // Stays null until a hit is accepted, so the callers test this for success.
  Collider* collider = nullptr;

 private:
  uint32_t mask_;
  bool triggers_;
  const btCollisionObject* skip_;
};

// The exact ray test, and the default one where that found nothing.
RayCallback ray_test(PhysicsImpl& p, const btVector3& from, const btVector3& to, uint32_t mask,
                     bool triggers, const btCollisionObject* skip) {
  // A ray that meets nothing pays for both tests; a hit in the first one skips the second.
  RayCallback exact(mask, triggers, skip, true);
  p.dynamics.rayTest(from, to, exact);
  if (exact.collider) return exact;
  RayCallback fallback(mask, triggers, skip, false);
  p.dynamics.rayTest(from, to, fallback);
  return fallback;
}

class SweepCallback : public btCollisionWorld::ConvexResultCallback {
 public:
  // dir must have unit length, because addSingleResult compares its dot product with the normal
  // against a fixed limit.
  SweepCallback(Vec3 dir, uint32_t mask, bool triggers, const btCollisionObject* skip,
                bool report_start)
      : dir_(dir), mask_(mask), triggers_(triggers), skip_(skip), report_start_(report_start) {}

  bool needsCollision(btBroadphaseProxy* bp) const override {
    const auto* o = static_cast<const btCollisionObject*>(bp->m_clientObject);
    if (!wanted(proxy_of(o), o, skip_, triggers_)) return false;
    // Kinship only matters when there is a sweeping object; cast_sphere passes none and skips it.
    return !skip_ || related_ok(o);
  }

  btScalar addSingleResult(btCollisionWorld::LocalConvexResult& r, bool normal_in_world) override {
    if (!report_start_ && r.m_hitFraction <= 0) return m_closestHitFraction;
    // Both are in world space, so the dot product below is a cosine. Sliding along x over a floor
    // with normal (0, 1, 0) gives 0, which is above -0.0001, so the floor is ignored; falling
    // straight onto it gives -1 and counts.
    const btVector3 n = normal_in_world ? r.m_hitNormalLocal
                                        : r.m_hitCollisionObject->getWorldTransform().getBasis() *
                                              r.m_hitNormalLocal;
    // Touching a surface the motion moves away from (or along) does not stop it.
    if (n.dot(to_bt(dir_)) > -1e-4f) return m_closestHitFraction;
    const int index = r.m_localShapeInfo ? r.m_localShapeInfo->m_triangleIndex : -1;
    Collider* c = part_of(r.m_hitCollisionObject, index, mask_);
    if (!c) return m_closestHitFraction;
    m_closestHitFraction = r.m_hitFraction;
    normal = n;
    // Despite its name, Bullet gives this point in world space, so unlike the normal it needs no
    // rotation.
    point = r.m_hitPointLocal;
    collider = c;
    return r.m_hitFraction;
  }

  btVector3 normal{0, 0, 0};
  btVector3 point{0, 0, 0};
  Collider* collider = nullptr;

 private:
  // A character does not stop at its own triggers or at things it carries.
  bool related_ok(const btCollisionObject* o) const {
    const Proxy* self = proxy_of(skip_);
    const Proxy* other = proxy_of(o);
    // Dynamic objects are let through before kinship is looked at, so a dynamic body parented
    // under the sweeping object still blocks it.
    if (!self || !other || other->dynamic) return true;
    const Object* a = self->owner;
    const Object* b = other->owner;
    return !(a && b && (a == b || b->is_child_of(a)));
  }

  Vec3 dir_;
  uint32_t mask_;
  bool triggers_;
  const btCollisionObject* skip_;
  bool report_start_;
};

}  // namespace

std::optional<RaycastHit> cast_ray(PhysicsImpl& p, Vec3 origin, Vec3 direction, float max_distance,
                                   uint32_t layer_mask, bool hit_triggers) {
  Vec3 dir;
  float dist;
  if (!make_ray(origin, direction, max_distance, dir, dist)) return std::nullopt;
  const btVector3 from = to_bt(origin), to = to_bt(origin + dir * dist);
  RayCallback cb = ray_test(p, from, to, layer_mask, hit_triggers, nullptr);
  if (!cb.collider) return std::nullopt;
  RaycastHit hit;
  // The fraction is of the cut length, not of max_distance: with dist 20, a fraction of 0.25 is a
  // hit 5 units away.
  hit.distance = cb.m_closestHitFraction * dist;
  hit.point = origin + dir * hit.distance;
  hit.normal = glm::normalize(to_vec(cb.normal));
  hit.collider = cb.collider;
  return hit;
}

// The distance is how far the centre travels, while the point is the contact on the surface. A
// sphere of radius 0.5 sent at a wall 10 units away reports a distance of about 9.5 and a point at
// about 10.
std::optional<RaycastHit> cast_sphere(PhysicsImpl& p, Vec3 origin, float radius, Vec3 direction,
                                      float max_distance, uint32_t layer_mask, bool hit_triggers) {
  Vec3 dir;
  float dist;
  if (!make_ray(origin, direction, max_distance, dir, dist) || !(radius > 0)) return std::nullopt;
  btSphereShape sphere(radius);
  const btTransform from(btQuaternion::getIdentity(), to_bt(origin));
  const btTransform to(btQuaternion::getIdentity(), to_bt(origin + dir * dist));
  // The last argument drops hits at fraction 0, so a collider the sphere already overlaps at its
  // start is not reported.
  SweepCallback cb(dir, layer_mask, hit_triggers, nullptr, false);
  p.dynamics.convexSweepTest(&sphere, from, to, cb);
  if (!cb.collider) return std::nullopt;
  RaycastHit hit;
  hit.distance = cb.m_closestHitFraction * dist;
  hit.point = to_vec(cb.point);
  hit.normal = glm::normalize(to_vec(cb.normal));
  hit.collider = cb.collider;
  return hit;
}

GroundHit cast_solid_ray(PhysicsImpl& p, const btVector3& from, const btVector3& to,
                         const btCollisionObject* own) {
  RayCallback cb = ray_test(p, from, to, ALL_LAYERS, false, own);
  // On a miss the defaults are returned: fraction 1 and a normal pointing up.
  GroundHit g;
  if (!cb.collider) return g;
  g.hit = true;
  g.fraction = cb.m_closestHitFraction;
  g.point = to_vec(from.lerp(to, cb.m_closestHitFraction));
  g.normal = glm::normalize(to_vec(cb.normal));
  g.object = cb.m_collisionObject;
  g.collider = cb.collider;
  return g;
}

// Starting contacts are kept here, unlike in cast_sphere: a shape already pressed against a
// surface it moves into gets fraction 0. The shape is not rotated during the sweep.
SweepHit sweep_shape(PhysicsImpl& p, const btConvexShape& shape, Vec3 from, Vec3 to,
                     const btCollisionObject* self) {
  SweepHit s;
  const Vec3 d = to - from;
  const float len = glm::length(d);
  // A move this short counts as no hit, which also keeps the division below away from zero. A NaN
  // length ends here too.
  if (!(len > 1e-7f)) return s;
  SweepCallback cb(d / len, ALL_LAYERS, false, self, true);
  const btTransform a(btQuaternion::getIdentity(), to_bt(from));
  const btTransform b(btQuaternion::getIdentity(), to_bt(to));
  p.dynamics.convexSweepTest(&shape, a, b, cb);
  if (!cb.collider) return s;
  s.hit = true;
  s.fraction = cb.m_closestHitFraction;
  s.normal = glm::normalize(to_vec(cb.normal));
  s.point = to_vec(cb.point);
  return s;
}

}  // namespace wh::detail
