#pragma once
// On the character's idle state: once the base idle has played through, asks
// for one of the two idle variations, picked at random on entering the state.
#include <optional>
#include <vector>

#include "platform/anim/state_behaviour.hpp"

namespace wh {

class IdleStateBehaviour : public StateBehaviour {
 public:
  int nextIdleState = 0;                       // trigger hash chosen for this visit
  std::optional<std::vector<int>> idleStates;  // candidates, made on first use

  void on_state_enter(Animator& animator, const AnimatorStateInfo& info, int layer) override;
  void on_state_update(Animator& animator, const AnimatorStateInfo& info, int layer) override;
  // A trigger set but not yet taken must not fire on a later visit.
  void on_state_exit(Animator& animator, const AnimatorStateInfo& info, int layer) override;
};

}  // namespace wh
