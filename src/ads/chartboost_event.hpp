#pragma once
// The chartboost listener: it only makes itself known; chartboost's events
// are not handled by the game.
#include "platform/core/component.hpp"

namespace wh {

class ChartboostEvent : public Component {
  WH_COMPONENT(ChartboostEvent)
 public:
  // The listener made last (the one before it again once it goes).
  static ChartboostEvent* instance;

  void awake() override;
  void on_destroy() override;

 private:
  Ref<ChartboostEvent> previous_;
};

}  // namespace wh
