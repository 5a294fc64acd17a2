#pragma once
// A zone of the live zoo: an animal walking its path into it is switched to
// idle, walk, run or eat, through its path mover's speed and its animator.
#include "platform/core/component.hpp"

namespace wh {

class Animator;
class WaypointMover;

class LiveAnimalsStates : public Component {
  WH_COMPONENT(LiveAnimalsStates)
 public:
  enum class State { idle = 0, walk = 1, run = 2, eat = 3 };

  State MyState = State::idle;
  Ref<Animator> anim;         // of the last animal that came in
  float Speed = 0;            // its path speed when it came in
  Ref<WaypointMover> spline;  // its path mover

  void describe(Fields& f) override;
  void on_trigger_enter(Collider& other) override;

  void CheckState();
  void Idle();
  void Walk();
  void Run();
  void Eat();

 private:
  void apply(float speed, bool idle, bool walk, bool run, bool eat);
};

}  // namespace wh
