#pragma once
// The screen transitions of the gameplay scene: cover, hold, uncover, with a
// full-screen fade, two closing gates or a radial fill.
#include "platform/core/component.hpp"
#include "platform/ui/image.hpp"

namespace wh {

enum class transition { fadeInOut = 0, gates = 1, radial = 2 };

class Fader : public Component {
  WH_COMPONENT(Fader)
 public:
  static constexpr float GATE_OPEN_X = 1040.0f;

  float FadeOutsec = 0;
  inline static Fader* Instance = nullptr;
  transition trans = transition::fadeInOut;
  ObjRef LeftGate;
  ObjRef RightGate;
  Ref<Image> RadialImg;
  Ref<Image> FadeImg;

  void describe(Fields& f) override;
  static void register_operations(Operations<Fader>& ops);
  void awake() override { Instance = this; }
  void on_destroy() override;

  void Fade(float fadeintime, float waitTime, float FadeoutTime, transition curtrans);
  void FadeIn(float fadeInTime, float FadeWait);
  void FadeOut();
  void GatesClose(float closetime, float closeWait);
  void GateOpen();
  void RadialFillIn(float fillTime, float fillwait);
  void RadialFadeOut();
};

}  // namespace wh
