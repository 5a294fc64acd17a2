#pragma once
// On the ground: pressed down, gait chosen, and the only state a jump starts from.
#include "actors/character_state_base.hpp"

namespace wh {

class GroundedCharacterState : public CharacterStateBase {
 public:
  void Update(Character& character) override;
};

}  // namespace wh
