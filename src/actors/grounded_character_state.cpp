#include "actors/grounded_character_state.hpp"

#include "actors/character.hpp"
#include "actors/player_input.hpp"

namespace wh {

void GroundedCharacterState::Update(Character& character) {
  CharacterStateBase::Update(character);
  character.ApplyGravity(true);
  if (!character.iswalkselect) {
    character.ToggleWalk();
    character.iswalkselect = true;
  }
  character.set_IsSprinting(PlayerInput::GetSprintInput());
  // A jump wins over a missing ground: pressing Jump on the edge still jumps.
  if (PlayerInput::GetJumpInput()) {
    character.Jump();
    ToState(character, JUMPING_STATE);
  } else if (!character.IsGrounded()) {
    ToState(character, IN_AIR_STATE);
  }
}

}  // namespace wh
