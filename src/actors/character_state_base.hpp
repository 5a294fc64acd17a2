#pragma once
// The common part of the character's movement states, and the three shared
// state instances (grounded, jumping, in air).
#include "actors/i_character_state.hpp"

namespace wh {

class CharacterStateBase : public ICharacterState {
 public:
  static ICharacterState* const GROUNDED_STATE;
  static ICharacterState* const JUMPING_STATE;
  static ICharacterState* const IN_AIR_STATE;

  void OnEnter(Character& character) override;
  void OnExit(Character& character) override;
  // Every state's first step: gravity, the movement input and the look input.
  void Update(Character& character) override;
  // Leaves the character's current state and enters `state`.
  void ToState(Character& character, ICharacterState* state) override;
};

}  // namespace wh
