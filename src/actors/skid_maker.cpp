#include "actors/skid_maker.hpp"

#include <algorithm>
#include <cmath>

#include "platform/core/clock.hpp"
#include "platform/core/object.hpp"
#include "platform/render/skid_marks.hpp"

namespace wh {

WH_REGISTER_COMPONENT(SkidMaker)

std::string SkidMaker::check() const {
  if (!(MAX_SKID_INTENSITY > 0)) return "SkidMaker.MAX_SKID_INTENSITY must be positive";
  if (!object().get_component<WheelCollider>())
    return "SkidMaker needs a WheelCollider on its object";
  if (!object().get_component_in_parent<RigidBody>())
    return "SkidMaker needs a RigidBody on its object or above it";
  return {};
}

void SkidMaker::start() {
  myWheelCOl = object().get_component<WheelCollider>();
  myrigidbody = object().get_component_in_parent<RigidBody>();
}

void SkidMaker::fixed_update() {
  const WheelCollider* wheel = myWheelCOl.get();
  const RigidBody* body = myrigidbody.get();
  // In the air the strip is kept, so a short hop continues it.
  if (!wheel || !body || !wheel->GetGroundHit(wheelHitInfo)) return;
  const float sideways = std::fabs(node().inverse_transform_direction(body->velocity).x);
  if (sideways < SKID_FX_SPEED) {
    lastSkid = -1;
    return;
  }
  SkidMarks* marks = SkidMarks::shared();
  if (!marks) return;
  const float intensity = std::clamp(sideways / MAX_SKID_INTENSITY, 0.0f, 1.0f);
  // One step ahead of the contact, where the wheel will be when the mark is seen.
  const Vec3 position = wheelHitInfo.point + body->velocity * Clock::FIXED_DELTA;
  lastSkid = marks->AddSkidMark(position, wheelHitInfo.normal, intensity, lastSkid);
}

}  // namespace wh
