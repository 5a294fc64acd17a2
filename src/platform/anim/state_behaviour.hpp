#pragma once
// State behaviours: small classes the game attaches to states of an animator
// controller. The animator calls them when the state is entered, on each of
// its evaluations while the state plays (also while it fades in or out), and
// when it is left, with the state's playback and the layer index.
//
// Attach one in code: `animator.add_behaviour("Idle", std::make_unique<IdleStateBehaviour>())`,
// or by name in content ("behaviours": ["IdleStateBehaviour"] on a state) after
// registering the class once: `WH_REGISTER_STATE_BEHAVIOUR(IdleStateBehaviour)` in its .cpp.
// Each animator gets its own instances.
#include <functional>
#include <memory>
#include <string>
#include <string_view>

namespace wh {

class Animator;

// Playback of a state on a layer.
struct AnimatorStateInfo {
  int name_hash = 0;          // animator_hash of the state's name; 0: no state
  float normalized_time = 0;  // 1.0 = one full play; keeps counting while it loops
  float length = 0;           // seconds of one play at speed 1
  float speed = 1;            // this frame's playback speed (with its speed parameter)
  bool loop = false;
  bool is_name(std::string_view name) const;
};

class StateBehaviour {
 public:
  virtual ~StateBehaviour() = default;
  virtual void on_state_enter(Animator&, const AnimatorStateInfo&, int /*layer*/) {}
  virtual void on_state_update(Animator&, const AnimatorStateInfo&, int /*layer*/) {}
  virtual void on_state_exit(Animator&, const AnimatorStateInfo&, int /*layer*/) {}
};

class StateBehaviourRegistry {
 public:
  using Factory = std::function<std::unique_ptr<StateBehaviour>()>;
  static bool add(std::string name, Factory make);
  static bool has(std::string_view name);
  // Null when no behaviour of that name is registered.
  static std::unique_ptr<StateBehaviour> make(std::string_view name);
};

}  // namespace wh

#define WH_REGISTER_STATE_BEHAVIOUR(T)                        \
  [[maybe_unused]] static const bool wh_state_behaviour_##T = \
      ::wh::StateBehaviourRegistry::add(#T, [] { return std::make_unique<T>(); });
