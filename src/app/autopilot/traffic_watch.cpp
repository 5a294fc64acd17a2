#include "app/autopilot/traffic_watch.hpp"

#include <algorithm>

#include "platform/core/object.hpp"
#include "platform/core/world.hpp"
#include "platform/physics/collider.hpp"
#include "platform/physics/joint.hpp"
#include "platform/physics/physics.hpp"
#include "platform/physics/rigid_body.hpp"

namespace wh {
namespace {

bool is_vehicle(const Collider& c) {
  return c.CompareTag("PublicVehicle") || c.CompareTag("Player");
}

// The vehicle's own colliders: on its object or below it, or on a body that
// a joint ties to it (a trailer).
bool is_own(const Collider& c, const Object& vehicle) {
  const Object& o = c.object();
  if (&o == &vehicle || o.is_child_of(&vehicle)) return true;
  const RigidBody* body = c.attachedRigidbody();
  if (!body) return false;
  for (const auto& comp : body->object().components())
    if (const auto* joint = dynamic_cast<const Joint*>(comp.get()))
      if (const RigidBody* to = joint->connectedBody.get(); to && &to->object() == &vehicle)
        return true;
  return false;
}

}  // namespace

float TrafficWatch::clear_ahead(World& world, const Object& vehicle, float reach) {
  const Vec3 forward = vehicle.node().forward();
  Vec3 flat(forward.x, 0, forward.z);
  if (glm::length(flat) < 1e-3f) return NOTHING;
  flat = glm::normalize(flat);
  Vec3 origin = vehicle.node().position() + flat * NOSE;
  origin.y += 1.0f;
  Physics& physics = world.system<Physics>();
  // Look past what is the vehicle's own or no vehicle at all (a kerb, a sign).
  float travelled = 0;
  for (int hops = 0; hops < 4 && travelled < reach; ++hops) {
    auto hit = physics.sphere_cast(origin + flat * travelled, LOOK_RADIUS, flat, reach - travelled);
    if (!hit || !hit->collider) return NOTHING;
    const float at = travelled + hit->distance;
    if (is_vehicle(*hit->collider) && !is_own(*hit->collider, vehicle)) return at;
    travelled = at + 2 * LOOK_RADIUS;
  }
  return NOTHING;
}

float FollowRule::speed_for(float gap) {
  return std::max(0.0f, (gap - STOP_GAP) / GAP_PER_MS);
}

}  // namespace wh
