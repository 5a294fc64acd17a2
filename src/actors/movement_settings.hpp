#pragma once
// How fast the on-foot character moves: its three gait speeds, how quickly it
// reaches them and how hard it jumps. Distances in metres, times in seconds.
#include "platform/core/fields.hpp"

namespace wh {

struct MovementSettings {
  float acceleration = 10;  // m/s² toward the target speed, up and down
  float walkSpeed = 2;
  float jogSpeed = 4;
  float sprintSpeed = 6;
  float jumpForce = 10;  // upward speed at the start of a jump

  float Acceleration() const { return acceleration; }
  void set_Acceleration(float v) { acceleration = v; }
  float WalkSpeed() const { return walkSpeed; }
  void set_WalkSpeed(float v) { walkSpeed = v; }
  float JogSpeed() const { return jogSpeed; }
  void set_JogSpeed(float v) { jogSpeed = v; }
  float SprintSpeed() const { return sprintSpeed; }
  void set_SprintSpeed(float v) { sprintSpeed = v; }
  float JumpForce() const { return jumpForce; }
  void set_JumpForce(float v) { jumpForce = v; }

  void describe(Fields& f) {
    f("acceleration", acceleration)("walkSpeed", walkSpeed)("jogSpeed", jogSpeed)(
        "sprintSpeed", sprintSpeed)("jumpForce", jumpForce);
  }
};

}  // namespace wh
