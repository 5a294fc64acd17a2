/*
 * Runs an animal from the hit to the end of its mission step. Hitted schedules LateHit, which
 * makes a huntable animal bolt and schedules Die, or sends an innocent soul to Die at once. Die
 * then starts one of two sequences: DisableCam leads to a completed level or the next task,
 * InnocentKilled to a game over.
 */
#include "missions/animal_ai.hpp"

#include <fmt/format.h>

#include "flow/fader.hpp"
#include "flow/game_manager.hpp"
#include "flow/timer.hpp"
#include "missions/mission_steps.hpp"
#include "platform/anim/animator.hpp"
#include "platform/paths/waypoint_mover.hpp"

namespace wh {

WH_REGISTER_COMPONENT(AnimalAI)

namespace {

void fade() {
  if (Fader* f = mission::fader()) f->Fade(1, 1, 1, transition::fadeInOut);
}

}  // namespace

void AnimalAI::describe(Fields& f) {
  f("AnimalBehaviour", AnimalBehaviour)("MySpline", MySpline)("Runspeed", Runspeed)(
      "Walkspeed", Walkspeed)("Anim", Anim)("MyCam", MyCam)(
      "LevelCompleteOnDie", LevelCompleteOnDie)("EffectOnDie", EffectOnDie)(
      "EffectedAnimal", EffectedAnimal)("NextTaskGenerator", NextTaskGenerator)("HaveSpline",
                                                                                HaveSpline);
}

// An empty text means no problem; otherwise the object's path is put in front so the animal can be
// found.
std::string AnimalAI::check() const {
  const std::string problem = content_problem();
  return problem.empty() ? problem : fmt::format("the animal {}: {}", object().path(), problem);
}

std::string AnimalAI::content_problem() const {
  // The enum may hold a number outside its names, so the range is tested before the value is
  // relied on.
  const int b = int(AnimalBehaviour);
  if (b < 0 || b > 2)
    return fmt::format("AnimalBehaviour {} is none of idle 0, walking 1, innocentSoul 2", b);
  if (!object().get_component<Animator>()) return "an animal needs an Animator on its own object";
  // An innocent soul uses neither the close-up camera nor a next task, so the remaining demands do
  // not apply to it.
  if (AnimalBehaviour == Behaviour::innocentSoul) return {};
  if (MyCam.empty()) return "MyCam must name the close-up camera of the animal";
  if (!LevelCompleteOnDie && NextTaskGenerator.empty())
    return "NextTaskGenerator must name the next task when the capture does not complete the level";
  if (EffectOnDie) {
    Object* other = EffectedAnimal.get();
    if (!other) return "EffectOnDie needs the EffectedAnimal";
    if (!other->get_component<Animator>() || !other->get_component<WaypointMover>())
      return fmt::format("EffectedAnimal {} needs an Animator and a WaypointMover", other->path());
  }
  return {};
}

void AnimalAI::register_operations(Operations<AnimalAI>& ops) {
  // invoke names these two methods by string, so a rename has to change both places.
  ops.add("LateHit", &AnimalAI::LateHit).add("Die", &AnimalAI::Die);
}

void AnimalAI::start() {
  // A mover on the animal's own object replaces the one set in `MySpline`. Without one,
  // `HaveSpline` turns off and the movement steps are skipped.
  if (auto* mover = get_component<WaypointMover>()) {
    MySpline = mover;
    HaveSpline = true;
  } else {
    HaveSpline = false;
  }
  Anim = get_component<Animator>();
  if (AnimalBehaviour == Behaviour::walking) {
    if (HaveSpline) set_speed(Walkspeed);
    if (Animator* a = Anim.get()) a->set_bool("Walk", true);
  }
}

void AnimalAI::set_speed(float speed) {
  if (WaypointMover* m = MySpline.get()) m->set_speed(speed);
}

void AnimalAI::Hitted() {
  invoke("LateHit", LATE_HIT_DELAY);
}

void AnimalAI::LateHit() {
  Animator* a = Anim.get();
  switch (AnimalBehaviour) {
    case Behaviour::idle:
      if (a) a->set_bool("Run", true);
      // An idle animal sets off by having its mover enabled, at the speed the mover already has;
      // Runspeed is applied to walking animals.
      if (HaveSpline)
        if (WaypointMover* m = MySpline.get()) m->set_enabled(true);
      // The collapse comes 0.2 + 1 = 1.2 seconds after the hit.
      invoke("Die", BOLT_SECONDS);
      break;
    case Behaviour::walking:
      if (a) a->set_bool("Run", true);
      if (HaveSpline) set_speed(Runspeed);
      invoke("Die", BOLT_SECONDS);
      break;
    case Behaviour::innocentSoul:
      Die();
      break;
  }
}

void AnimalAI::Die() {
  Animator* a = Anim.get();
  // Returns before the camera and companion steps, since this ending fails the level.
  if (AnimalBehaviour == Behaviour::innocentSoul) {
    if (a) a->set_bool("Die", true);
    start_sequence(InnocentKilled());
    return;
  }
  if (HaveSpline) set_speed(0);
  if (a) a->set_bool("Die", true);
  // The companion halts only for a walking animal; with an idle one `EffectOnDie` has no effect
  // here.
  if (AnimalBehaviour == Behaviour::walking && EffectOnDie) {
    if (Object* other = EffectedAnimal.get()) {
      if (auto* oa = other->get_component<Animator>()) oa->set_bool("Idle", true);
      if (auto* om = other->get_component<WaypointMover>()) om->set_speed(0);
    }
  }
  mission::set_active(MyCam, true);
  start_sequence(DisableCam());
}

// The close-up lasts 8 + 2 = 10 seconds: the fade starts at 8 and the camera goes off two seconds
// into it. Only then does the mission move on.
Sequence AnimalAI::DisableCam() {
  co_await wait(CLOSE_UP_SECONDS);
  fade();
  co_await wait(2);
  mission::set_active(MyCam, false);
  GameManager* gm = mission::game_manager();
  if (LevelCompleteOnDie) {
    if (gm) gm->LevelComplete();
  } else {
    // The countdown is stopped before the next task begins, so it cannot run out during it.
    if (Timer* t = mission::countdown()) t->StopTime();
    mission::set_active(NextTaskGenerator, true);
  }
}

// The game over follows 0.1 + 4 + 1 = 5.1 seconds after the collapse, by which time the
// five-second message has had its time.
Sequence AnimalAI::InnocentKilled() {
  co_await wait(INNOCENT_MESSAGE_DELAY);
  mission::print_instruction("You have killed an innocent soul", INNOCENT_MESSAGE_SECONDS);
  co_await wait(INNOCENT_FADE_DELAY);
  fade();
  co_await wait(1);
  if (GameManager* gm = mission::game_manager()) gm->GameOver(GameManager::REASON_INNOCENT_ANIMAL);
}

}  // namespace wh
