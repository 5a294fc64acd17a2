#pragma once
// The character controller's move: sweeps of its capsule against the world.
#include "platform/physics/internal/physics_impl.hpp"

namespace wh::detail {

struct MoveResult {
  Vec3 displacement{0.0f};
  int flags = 0;
  bool grounded = false;
};

// Moves the capsule of `c` (whose object carries a CharacterController) by `motion`.
MoveResult move_character(PhysicsImpl& p, ColliderState& c, Vec3 motion, float step_offset,
                          float slope_limit, float skin, bool was_grounded);

}  // namespace wh::detail
