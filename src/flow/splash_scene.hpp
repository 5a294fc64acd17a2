#pragma once
// The launch step: one frame after it starts, the main menu loads.
#include "platform/core/component.hpp"
#include "platform/core/sequence.hpp"

namespace wh {

class SplashScene : public Component {
  WH_COMPONENT(SplashScene)
 public:
  void start() override;

 private:
  Sequence lateMenuGo();
};

}  // namespace wh
