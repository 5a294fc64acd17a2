/*
 * Once per frame this copies the controller's measured speeds and ground contact into animator
 * parameters, using component references looked up at start; if either reference is empty, the
 * parameters keep their last values.
 */
#include "actors/character_animator.hpp"

#include "actors/character.hpp"
#include "platform/core/object.hpp"

namespace wh {

WH_REGISTER_COMPONENT(CharacterAnimator)

void CharacterAnimator::start() {
  animator = get_component<Animator>();
  character = get_component<Character>();
}

void CharacterAnimator::update() {
  Animator* a = animator.get();
  const Character* c = character.get();
  if (!a || !c) return;
  a->set_float(HORIZONTAL_SPEED, c->HorizontalSpeed());
  a->set_float(VERTICAL_SPEED, c->Velocity().y);
  a->set_bool(IS_GROUNDED, c->IsGrounded());
}

}  // namespace wh
