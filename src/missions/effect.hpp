#pragma once
// Three glow effects for content to switch on (animation events, controls):
// all hidden at start-up, each shown by its own operation without touching
// the others, all hidden again by Destroy.
#include "platform/core/component.hpp"

namespace wh {

class Effect : public Component {
  WH_COMPONENT(Effect)
 public:
  ObjRef Glow_InPrefab;
  ObjRef Glow_OutPrefab;
  ObjRef GlowPrefab;

  void describe(Fields& f) override {
    f("Glow_InPrefab", Glow_InPrefab)("Glow_OutPrefab", Glow_OutPrefab)("GlowPrefab", GlowPrefab);
  }
  static void register_operations(Operations<Effect>& ops) {
    ops.add("Glow_In", &Effect::Glow_In)
        .add("Glow_Out", &Effect::Glow_Out)
        .add("Glow", &Effect::Glow)
        .add("Destroy", &Effect::Destroy);
  }
  void start() override;

  void Glow_In();
  void Glow_Out();
  void Glow();
  // Hides all three; nothing is destroyed.
  void Destroy();
};

}  // namespace wh
