#pragma once
// Falling without a jump (walked off a ledge), until the ground is reached.
#include "actors/character_state_base.hpp"

namespace wh {

class InAirCharacterState : public CharacterStateBase {
 public:
  // The fall starts from rest, not from the push that held the character down.
  void OnEnter(Character& character) override;
  void Update(Character& character) override;
};

}  // namespace wh
