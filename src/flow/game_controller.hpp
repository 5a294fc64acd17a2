#pragma once
// Asks the platform for a frame rate and toggles slow motion on the
// "Slow Motion" button.
#include "platform/core/component.hpp"

namespace wh {

class GameController : public Component {
  WH_COMPONENT(GameController)
 public:
  int targetFrameRate = 60;
  float slowMotion = 0.2f;

  void describe(Fields& f) override {
    f("targetFrameRate", targetFrameRate)("slowMotion", slowMotion);
  }
  static void register_operations(Operations<GameController>& ops) {
    ops.add("ToggleSlowMotion", &GameController::ToggleSlowMotion);
  }
  void awake() override;
  void update() override;
  void ToggleSlowMotion();
};

}  // namespace wh
