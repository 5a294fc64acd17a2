#pragma once
// Feeds the on-foot character's animator from what the controller measured
// (not from the motor's targets), so a character pressed against a wall shows
// no run.
#include "platform/anim/animator.hpp"
#include "platform/core/component.hpp"

namespace wh {

class Character;

class CharacterAnimator : public Component {
  WH_COMPONENT(CharacterAnimator)
 public:
  static constexpr int HORIZONTAL_SPEED = Animator::string_to_hash("HorizontalSpeed");
  static constexpr int VERTICAL_SPEED = Animator::string_to_hash("VerticalSpeed");
  static constexpr int IS_GROUNDED = Animator::string_to_hash("IsGrounded");
  static constexpr int IDLE_THINKING = Animator::string_to_hash("IdleThinking");
  static constexpr int IDLE_REJECTED = Animator::string_to_hash("IdleRejected");

  Ref<Animator> animator;
  Ref<Character> character;

  void start() override;
  void update() override;
};

}  // namespace wh
