/*
 * Runs the weather as a ring of callbacks: a delayed call or a finished light tween starts the
 * next step, and dried leads back to startRain. The delayed steps are invoked by the names given
 * in register_operations, so a rename must change both.
 */
#include "missions/rain_system.hpp"

#include "flow/sound_manager.hpp"
#include "missions/mission_steps.hpp"
#include "platform/render/light.hpp"
#include "platform/tween/tweener.hpp"

namespace wh {

void RainSYstem::start() {
  invoke("startRain", FIRST_DELAY_S);
}

void RainSYstem::tween_light(Color to, void (RainSYstem::*then)()) {
  // The component may be gone when the tween ends, so the handle is checked before the step runs.
  Ref<RainSYstem> self(this);
  auto done = [self, then] {
    if (RainSYstem* r = self.get()) (r->*then)();
  };
  Light* light = dirlight.get();
  if (!light) {
    // No light to change: the cycle keeps its timing all the same.
    tween::value(*this, 0, 1, FADE_S, [](float) {}).on_complete(done);
    return;
  }
  Ref<Light> lit(light);
  // Starts from the light's present colour, so the first fade need not begin at white.
  tween::color(*light, light->color, to, FADE_S, [lit](Color c) {
    if (Light* l = lit.get()) l->color = c;
  }).on_complete(done);
}

void RainSYstem::startRain() {
  tween_light(GREY, &RainSYstem::Raining);
}

void RainSYstem::Raining() {
  if (SoundManager* sound = SoundManager::Instance) sound->ThunderSound();
  invoke("RainBegins", THUNDER_TO_RAIN_S);
}

void RainSYstem::RainBegins() {
  mission::set_active(Rain, true);
  invoke("StopRain", RAIN_S);
}

void RainSYstem::StopRain() {
  tween_light(WHITE, &RainSYstem::dried);
}

void RainSYstem::dried() {
  mission::set_active(Rain, false);
  invoke("startRain", DRY_S);
}

WH_REGISTER_COMPONENT(RainSYstem)

}  // namespace wh
