/*
 * Switches three independent objects on and off; start goes through Destroy, so an effect left
 * active in the content is hidden until its own operation shows it.
 */
#include "missions/effect.hpp"

#include "missions/mission_steps.hpp"

namespace wh {

void Effect::start() {
  Destroy();
}

void Effect::Glow_In() {
  mission::set_active(Glow_InPrefab, true);
}

void Effect::Glow_Out() {
  mission::set_active(Glow_OutPrefab, true);
}

void Effect::Glow() {
  mission::set_active(GlowPrefab, true);
}

void Effect::Destroy() {
  mission::set_active(Glow_InPrefab, false);
  mission::set_active(Glow_OutPrefab, false);
  mission::set_active(GlowPrefab, false);
}

WH_REGISTER_COMPONENT(Effect)

}  // namespace wh
