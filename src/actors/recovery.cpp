#include "actors/recovery.hpp"

#include <cmath>

#include "platform/core/object.hpp"
#include "platform/physics/character_controller.hpp"
#include "platform/physics/rigid_body.hpp"
#include "platform/physics/wheel_collider.hpp"

namespace wh {

WH_REGISTER_COMPONENT(Recovery)

namespace {
// The body leans less than about 45 degrees when it stands on its wheels.
constexpr float UPRIGHT_COS = 0.7f;
}  // namespace

void Recovery::describe(Fields& f) {
  f("fallHeight", fallHeight)("uprightDelay", uprightDelay)("stillSpeed", stillSpeed)(
      "liftHeight", liftHeight)("followers", followers)("recoveries", recoveries)("rightings",
                                                                                  rightings);
}

void Recovery::start() {
  body_ = object().get_component<RigidBody>();
  walker_ = object().get_component<CharacterController>();
  object().get_components_in_children(wheels_);
  const Quat inverse = glm::conjugate(node().rotation());
  for (const ObjRef& ref : followers)
    if (Object* o = ref.get())
      follower_poses_.push_back({ref, inverse * (o->node().position() - node().position()),
                                 inverse * o->node().rotation()});
  start_spot_ = {node().position(), heading()};
}

void Recovery::fixed_update() {
  const float dt = time().fixed_delta_time();
  if (node().position().y < fallHeight) {
    // The oldest spot kept is a moment before the fall, away from the edge it went over.
    const Spot& spot = spot_count_ == 0        ? start_spot_
                       : spot_count_ < SAMPLES ? spots_[0]
                                               : spots_[size_t(next_spot_)];
    put_back(spot.position, spot.heading);
    ++recoveries;
    spot_count_ = 0;
    next_spot_ = 0;
    lying_for_ = 0;
    return;
  }
  since_sample_ += dt;
  if (since_sample_ >= SAMPLE_INTERVAL && on_the_ground()) {
    since_sample_ = 0;
    remember({node().position(), heading()});
  }
  if (wheels_.empty()) return;
  if (upright() || current_speed() > stillSpeed) {
    lying_for_ = 0;
    return;
  }
  lying_for_ += dt;
  if (lying_for_ < uprightDelay) return;
  lying_for_ = 0;
  put_back(node().position(), heading());
  ++rightings;
}

bool Recovery::on_the_ground() const {
  if (walker_) return walker_->isGrounded;
  if (wheels_.empty() || !upright()) return false;
  for (const WheelCollider* w : wheels_)
    if (!w->isGrounded) return false;
  return true;
}

bool Recovery::upright() const {
  // A trailer on its roof can hold the truck's driven wheels off the ground
  // while the truck itself stands nearly level: the rig is righted as one.
  if (node().up().y < UPRIGHT_COS) return false;
  for (const Follower& f : follower_poses_)
    if (const Object* o = f.object.get(); o && o->node().up().y < UPRIGHT_COS) return false;
  return true;
}

float Recovery::current_speed() const {
  return body_ ? glm::length(body_->velocity) : 0.0f;
}

float Recovery::heading() const {
  // On its side or roof the forward axis may point almost straight up or down;
  // the up axis then lies along the heading (or against it).
  Vec3 f = node().forward();
  f.y = 0;
  if (glm::dot(f, f) < 1e-4f) {
    f = node().up() * (node().forward().y > 0 ? 1.0f : -1.0f);
    f.y = 0;
  }
  if (glm::dot(f, f) < 1e-8f) return node().euler().y;
  return std::atan2(f.x, f.z) * math::RAD2DEG;
}

void Recovery::remember(const Spot& spot) {
  if (spot_count_ < SAMPLES) {
    spots_[size_t(spot_count_++)] = spot;
    next_spot_ = spot_count_ % SAMPLES;
    return;
  }
  spots_[size_t(next_spot_)] = spot;
  next_spot_ = (next_spot_ + 1) % SAMPLES;
}

void Recovery::put_back(Vec3 position, float heading_degrees) {
  const Vec3 at = position + Vec3(0, liftHeight, 0);
  const Quat rotation = math::euler_to_quat({0, heading_degrees, 0});
  node().set_position(at);
  node().set_rotation(rotation);
  stop(object());
  for (const Follower& f : follower_poses_) {
    Object* o = f.object.get();
    if (!o) continue;
    o->node().set_position(at + rotation * f.offset);
    o->node().set_rotation(rotation * f.rotation);
    stop(*o);
  }
}

void Recovery::stop(Object& o) {
  if (RigidBody* rb = o.get_component<RigidBody>()) {
    rb->velocity = Vec3(0.0f);
    rb->angularVelocity = Vec3(0.0f);
  }
}

}  // namespace wh
