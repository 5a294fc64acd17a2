#pragma once
// Rising (and then falling) from a jump, until the ground is under the feet again.
#include "actors/character_state_base.hpp"

namespace wh {

class JumpingCharacterState : public CharacterStateBase {
 public:
  void Update(Character& character) override;
};

}  // namespace wh
