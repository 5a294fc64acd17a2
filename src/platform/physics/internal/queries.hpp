#pragma once
// Ray casts, sphere casts and shape sweeps against the Bullet world, with our filters:
// layers per collider, triggers on request, and the caster's own objects left out.
#include <optional>

#include "platform/physics/internal/physics_impl.hpp"
#include "platform/physics/physics.hpp"

namespace wh::detail {

std::optional<RaycastHit> cast_ray(PhysicsImpl& p, Vec3 origin, Vec3 direction, float max_distance,
                                   uint32_t layer_mask, bool hit_triggers);
std::optional<RaycastHit> cast_sphere(PhysicsImpl& p, Vec3 origin, float radius, Vec3 direction,
                                      float max_distance, uint32_t layer_mask, bool hit_triggers);

struct GroundHit {
  bool hit = false;
  float fraction = 1;
  Vec3 point{0.0f};
  Vec3 normal{0.0f, 1.0f, 0.0f};
  const btCollisionObject* object = nullptr;
  Collider* collider = nullptr;
};
// A ray against solid colliders only, leaving out `own` (a wheel's own vehicle body).
GroundHit cast_solid_ray(PhysicsImpl& p, const btVector3& from, const btVector3& to,
                         const btCollisionObject* own);

struct SweepHit {
  bool hit = false;
  float fraction = 1;
  Vec3 normal{0.0f};
  Vec3 point{0.0f};
};
// `shape` swept from `from` to `to` (upright) against solid colliders that are not dynamic
// bodies' children of `self`'s owner; hits on surfaces the motion leaves are ignored.
SweepHit sweep_shape(PhysicsImpl& p, const btConvexShape& shape, Vec3 from, Vec3 to,
                     const btCollisionObject* self);

}  // namespace wh::detail
