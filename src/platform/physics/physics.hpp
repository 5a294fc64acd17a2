#pragma once
// The physics service: rigid bodies, colliders, triggers, joints, wheels and the character
// controller, simulated on Bullet behind this header. The world makes it on first use
// (`world.system<Physics>()`); it advances exactly one Bullet step of the fixed step per
// fixed step and then delivers the trigger events of that step.
#include <cstdint>
#include <memory>
#include <optional>

#include "platform/core/math.hpp"
#include "platform/core/system.hpp"

namespace wh {

class Collider;
class RigidBody;
class World;

namespace detail {
struct PhysicsImpl;
}

// Layer masks: one bit per object layer (0..31).
inline constexpr uint32_t ALL_LAYERS = 0xffffffffu;
inline constexpr uint32_t layer_bit(int layer) {
  return 1u << (layer & 31);
}

struct RaycastHit {
  Vec3 point{0.0f};    // where the ray (or the swept sphere) touches the collider
  Vec3 normal{0.0f};   // surface normal there, facing the caster
  float distance = 0;  // from the origin along the direction, up to the touch
  Collider* collider = nullptr;
  RigidBody* rigidbody() const;
};

class Physics : public System {
 public:
  explicit Physics(World& world);
  ~Physics() override;
  Physics(const Physics&) = delete;
  Physics& operator=(const Physics&) = delete;

  void fixed_step(float dt) override;

  // The nearest collider along the ray whose object's layer is in `layer_mask`. A ray that
  // starts inside a collider does not hit that collider. Triggers only with `hit_triggers`.
  std::optional<RaycastHit> raycast(Vec3 origin, Vec3 direction, float max_distance = 1e6f,
                                    uint32_t layer_mask = ALL_LAYERS, bool hit_triggers = false);
  // A sphere of `radius` swept along the ray: the first collider it touches, with the
  // distance travelled until then. Colliders that already overlap the sphere at the
  // origin are not reported.
  std::optional<RaycastHit> sphere_cast(Vec3 origin, float radius, Vec3 direction,
                                        float max_distance = 1e6f, uint32_t layer_mask = ALL_LAYERS,
                                        bool hit_triggers = false);

  Vec3 gravity() const;
  void set_gravity(Vec3 g);
  // Overlapping trigger pairs after the last step.
  size_t trigger_overlap_count() const;

  detail::PhysicsImpl& impl() { return *impl_; }

 private:
  std::unique_ptr<detail::PhysicsImpl> impl_;
};

}  // namespace wh
