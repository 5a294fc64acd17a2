/*
 * Runs the shared state update first and only then tests for ground, which hands over to the
 * grounded state.
 */
#include "actors/jumping_character_state.hpp"

#include "actors/character.hpp"

namespace wh {

void JumpingCharacterState::Update(Character& character) {
  CharacterStateBase::Update(character);
  if (character.IsGrounded()) ToState(character, GROUNDED_STATE);
}

}  // namespace wh
