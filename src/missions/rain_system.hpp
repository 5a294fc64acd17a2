#pragma once
// A rain cycle without end: the main light darkens to grey over 5 s, thunder
// sounds, 3 s later the rain comes; after 60 s the light brightens over 5 s,
// the rain stops when it is white again, and 20 s later the sky darkens anew
// (93 s a cycle, the first darkening 5 s after start-up).
#include "platform/core/component.hpp"

namespace wh {

class Light;

class RainSYstem : public Component {
  WH_COMPONENT(RainSYstem)
 public:
  static constexpr float FIRST_DELAY_S = 5;
  static constexpr float FADE_S = 5;
  static constexpr float THUNDER_TO_RAIN_S = 3;
  static constexpr float RAIN_S = 60;
  static constexpr float DRY_S = 20;
  inline static const Color GREY{0.5f, 0.5f, 0.5f, 1};
  inline static const Color WHITE{1, 1, 1, 1};

  Ref<Light> dirlight;
  ObjRef Rain;

  void describe(Fields& f) override { f("dirlight", dirlight)("Rain", Rain); }
  static void register_operations(Operations<RainSYstem>& ops) {
    ops.add("startRain", &RainSYstem::startRain)
        .add("StopRain", &RainSYstem::StopRain)
        .add("RainBegins", &RainSYstem::RainBegins);
  }
  void start() override;

  void startRain();
  // Thunder now, the rain 3 s later, its end 60 s after that.
  void Raining();
  void StopRain();

 private:
  void RainBegins();
  void dried();
  void tween_light(Color to, void (RainSYstem::*then)());
};

}  // namespace wh
