#pragma once
// Water the player must keep out of: a "Player" collider that enters fades
// the screen, withdraws the driving and teacher controls and fails the
// level a second later. It stays armed; the flow manager counts only the
// first failure (and none after a completion).
#include "platform/core/component.hpp"

namespace wh {

class WaterTrigger : public Component {
  WH_COMPONENT(WaterTrigger)
 public:
  static constexpr float FADE_S = 0.5f;  // darken, hold and clear, each
  static constexpr float FAIL_DELAY_S = 1;

  static void register_operations(Operations<WaterTrigger>& ops) {
    ops.add("MakeGameOver", &WaterTrigger::MakeGameOver);
  }
  void on_trigger_enter(Collider& other) override;

  void MakeGameOver();
};

}  // namespace wh
