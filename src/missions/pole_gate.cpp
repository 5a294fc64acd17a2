#include "missions/pole_gate.hpp"

#include "missions/mission_steps.hpp"
#include "platform/core/world.hpp"
#include "platform/tween/tweener.hpp"

namespace wh {

void PoleGate::on_trigger_enter(Collider& other) {
  if (!mission::is_player(other)) return;
  ++inside_;
  turn_to(UpPos, true);
}

// Every step inside keeps the pole going up: a pole that something else
// turned (or a drop still under way) is lifted again.
void PoleGate::on_trigger_stay(Collider& other) {
  if (!mission::is_player(other) || inside_ == 0) return;
  turn_to(UpPos, true);
}

void PoleGate::on_trigger_exit(Collider& other) {
  if (!mission::is_player(other) || inside_ == 0) return;
  if (--inside_ == 0) turn_to(DownPos, false);
}

void PoleGate::turn_to(Vec3 euler, bool lifting) {
  Object* pole = Pole.get();
  if (!pole) return;
  if (lifting && lifting_ && TweenRef(&world().system<Tweener>(), tween_).running()) return;
  tween::cancel(*pole);
  tween_ = tween::rotate_local(*pole, euler, TURN_S).id();
  lifting_ = lifting;
}

WH_REGISTER_COMPONENT(PoleGate)

}  // namespace wh
