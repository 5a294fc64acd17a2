/*
 * Holds the one shared instance of each movement state, the step their updates build on, and the
 * switch between them. A state's update runs the common step first and then decides whether to
 * hand over. All data stays on the Character passed in, so nothing here is tied to one character.
 */
#include "actors/character_state_base.hpp"

#include "actors/character.hpp"
#include "actors/grounded_character_state.hpp"
#include "actors/in_air_character_state.hpp"
#include "actors/jumping_character_state.hpp"
#include "actors/player_input.hpp"
#include "platform/render/camera.hpp"

namespace wh {

namespace {
// Stateless, so constant-initialised: they exist before any static
// initialiser of another file could ask for them.
constinit GroundedCharacterState grounded_state;
constinit JumpingCharacterState jumping_state;
constinit InAirCharacterState in_air_state;

constexpr float LOOK_SENSITIVITY = 3;
constexpr float MIN_TILT = -75;
constexpr float MAX_TILT = 45;
}  // namespace

ICharacterState* const CharacterStateBase::GROUNDED_STATE = &grounded_state;
ICharacterState* const CharacterStateBase::JUMPING_STATE = &jumping_state;
ICharacterState* const CharacterStateBase::IN_AIR_STATE = &in_air_state;

void CharacterStateBase::OnEnter(Character&) {}

void CharacterStateBase::OnExit(Character&) {}

void CharacterStateBase::Update(Character& character) {
  // The grounded state calls ApplyGravity again with true after this common step, so the airborne
  // call comes first there too.
  character.ApplyGravity(false);
  character.set_MoveVector(PlayerInput::GetMovementInput(character.camera.get()));
  character.set_ControlRotation(
      PlayerInput::GetMouseRotationInput(LOOK_SENSITIVITY, MIN_TILT, MAX_TILT));
}

// CurrentState must already be set, because its OnExit is called unconditionally. The pointer
// changes before OnEnter runs, so an entry handler already sees the new state as current.
void CharacterStateBase::ToState(Character& character, ICharacterState* state) {
  character.CurrentState->OnExit(character);
  character.CurrentState = state;
  state->OnEnter(character);
}

}  // namespace wh
