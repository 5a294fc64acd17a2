/*
 * Clears the vertical speed on entry, then runs the common airborne step before testing for
 * ground, handing over on contact.
 */
#include "actors/in_air_character_state.hpp"

#include "actors/character.hpp"

namespace wh {

void InAirCharacterState::OnEnter(Character& character) {
  character.ResetVerticalSpeed();
}

void InAirCharacterState::Update(Character& character) {
  CharacterStateBase::Update(character);
  if (character.IsGrounded()) ToState(character, GROUNDED_STATE);
}

}  // namespace wh
