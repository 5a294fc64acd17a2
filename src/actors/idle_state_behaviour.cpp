/*
 * Chooses a trigger on entry, raises it during updates and clears it on exit, with nextIdleState
 * carrying the choice between the three callbacks.
 */
#include "actors/idle_state_behaviour.hpp"

#include "actors/character_animator.hpp"
#include "actors/list_extensions.hpp"
#include "platform/anim/animator.hpp"

namespace wh {

WH_REGISTER_STATE_BEHAVIOUR(IdleStateBehaviour)

void IdleStateBehaviour::on_state_enter(Animator&, const AnimatorStateInfo&, int) {
  if (!idleStates)
    idleStates =
        std::vector<int>{CharacterAnimator::IDLE_THINKING, CharacterAnimator::IDLE_REJECTED};
  nextIdleState = ListExtensions::GetRandomElement(*idleStates);
}

void IdleStateBehaviour::on_state_update(Animator& animator, const AnimatorStateInfo& info, int) {
  // Above 1 the clip has completed a full play; the trigger is then set again on every update
  // until the state is left.
  if (info.normalized_time > 1.0f) animator.set_trigger(nextIdleState);
}

void IdleStateBehaviour::on_state_exit(Animator& animator, const AnimatorStateInfo&, int) {
  // Zero means that no entry has chosen a trigger yet.
  if (nextIdleState != 0) animator.reset_trigger(nextIdleState);
}

}  // namespace wh
