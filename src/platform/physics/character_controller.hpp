#pragma once
// The character controller: an upright kinematic capsule moved by `Move(displacement)`.
// It slides along what it runs into, climbs steps up to `stepOffset`, does not walk up
// slopes steeper than `slopeLimit`, and reports whether the last move ended on ground and
// the velocity that move achieved. Dynamic bodies bump into it; it does not push them.
//
// The capsule is `height` tall (caps included) with `radius`, centred on `center` in the
// object's local space; it stays upright whatever the object's rotation.
#include "platform/physics/collider.hpp"

namespace wh {

struct CollisionFlags {
  static constexpr int None = 0;
  static constexpr int Sides = 1;
  static constexpr int Above = 2;
  static constexpr int Below = 4;
};

class CharacterController : public Collider {
  WH_COMPONENT(CharacterController)
 public:
  Vec3 center{0.0f};
  float radius = 0.5f;
  float height = 2.0f;
  float slopeLimit = 45;    // degrees
  float stepOffset = 0.3f;  // metres
  float skinWidth = 0.02f;  // gap kept between the capsule and what it touches
  float minMoveDistance = 0;

  // Results of the last move.
  bool isGrounded = false;
  Vec3 velocity{0.0f};
  int collisionFlags = CollisionFlags::None;

  void describe(Fields& f) override;
  std::string check() const override;
  void shape(detail::ShapeSpec& out) const override;

  // Moves by `motion` (world axes); returns the CollisionFlags of the move.
  int Move(Vec3 motion);
  // Moves at `speed` (horizontal, per second) for this frame with gravity; true if grounded.
  bool SimpleMove(Vec3 speed);

 private:
  float fall_speed_ = 0;
};

}  // namespace wh
