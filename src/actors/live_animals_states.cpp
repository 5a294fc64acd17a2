/*
 * Switches an animal that enters the trigger to the state configured for this zone. Entry stores
 * the animal's animator, path mover and current path speed, and the state methods then push a
 * speed and a set of four flags through one shared helper. The stored references cover just the
 * latest animal, so a later CheckState call acts on that one.
 */
#include "actors/live_animals_states.hpp"

#include "platform/anim/animator.hpp"
#include "platform/paths/waypoint_mover.hpp"
#include "platform/physics/collider.hpp"

namespace wh {
namespace {

constexpr float RUN_EXTRA_SPEED = 2;

}  // namespace

void LiveAnimalsStates::describe(Fields& f) {
  f("MyState", MyState)("anim", anim)("Speed", Speed)("spline", spline);
}

void LiveAnimalsStates::on_trigger_enter(Collider& other) {
  if (!other.object().compare_tag("Animal")) return;
  Object& animal = other.object();
  anim = animal.get_component<Animator>();
  spline = animal.get_component<WaypointMover>();
  // Read before the state changes the mover, since Walk and Run build on it: an animal arriving at
  // 3 walks at 3 or runs at 5.
  Speed = spline ? spline->speed : 0;
  CheckState();
}

void LiveAnimalsStates::CheckState() {
  switch (MyState) {
    case State::idle:
      Idle();
      break;
    case State::walk:
      Walk();
      break;
    case State::run:
      Run();
      break;
    case State::eat:
      Eat();
      break;
  }
}

void LiveAnimalsStates::Idle() {
  apply(0, true, false, false, false);
}

void LiveAnimalsStates::Walk() {
  apply(Speed, false, true, false, false);
}

void LiveAnimalsStates::Run() {
  apply(Speed + RUN_EXTRA_SPEED, false, false, true, false);
}

void LiveAnimalsStates::Eat() {
  apply(0, false, false, false, true);
}

// Writes all four flags on each call, so the flag of the previous state is cleared. The mover and
// the animator are each optional.
void LiveAnimalsStates::apply(float speed, bool idle, bool walk, bool run, bool eat) {
  if (WaypointMover* m = spline.get()) m->set_speed(speed);
  if (Animator* a = anim.get()) {
    a->set_bool("Idle", idle);
    a->set_bool("walk", walk);
    a->set_bool("run", run);
    a->set_bool("eat", eat);
  }
}

WH_REGISTER_COMPONENT(LiveAnimalsStates)

}  // namespace wh
