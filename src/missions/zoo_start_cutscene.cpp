/*
 * Plays the bus arrival and then gives the player the teacher controls. A sequence waits out the
 * arrival and moves the camera, after which tween completions and delayed calls carry the scene
 * on: open_door leads to InitiateChild, which repeats until the children are out and then
 * schedules StartTask. curChildCount holds the progress between those calls.
 */
#include "missions/zoo_start_cutscene.hpp"

#include "flow/fader.hpp"
#include "flow/game_manager.hpp"
#include "flow/timer.hpp"
#include "missions/look_at.hpp"
#include "missions/mission_steps.hpp"
#include "platform/core/log.hpp"
#include "platform/tween/tweener.hpp"

namespace wh {
namespace {

constexpr float ARRIVAL_SECONDS = 12;
const Vec3 CUT_POSITION{120, 7, -978};
const Vec3 CUT_EULER{20, -128, 0};
const Vec3 DOOR_OPEN_EULER{0, -82, 0};

}  // namespace

void ZooStartCutscene::describe(Fields& f) {
  f("BusDoor", BusDoor)("Cam", Cam)("DropongChildParent", DropongChildParent)(
      "TeacherPack", TeacherPack)("Arrows", Arrows)("Child", Child)("curChildCount", curChildCount);
}

std::string ZooStartCutscene::check() const {
  for (const ObjRef& c : Child)
    if (c.empty()) return "Child has an empty entry";
  return {};
}

void ZooStartCutscene::register_operations(Operations<ZooStartCutscene>& ops) {
  ops.add("InitiateChild", &ZooStartCutscene::InitiateChild)
      .add("StartTask", &ZooStartCutscene::StartTask);
}

void ZooStartCutscene::start() {
  start_sequence(startScene());
}

Sequence ZooStartCutscene::startScene() {
  co_await wait(ARRIVAL_SECONDS);
  Object* cam = Cam.get();
  if (!cam) {
    Log::warning("{}: no Cam to cut to the bus door", object().path());
    // The scene goes on without the camera, or the controls and the countdown would never come.
    open_door();
    co_return;
  }
  // An enabled LookAt would keep turning the camera to its own target during the tween.
  if (auto* look = cam->get_component<LookAt>()) look->set_enabled(false);
  tween::move_local(*cam, CUT_POSITION, 1);
  Ref<ZooStartCutscene> self(this);
  // Both tweens last a second; only this one carries the completion, so the door opens once.
  tween::rotate_local(*cam, CUT_EULER, 1).on_complete([self] {
    if (ZooStartCutscene* s = self.get()) s->open_door();
  });
}

void ZooStartCutscene::open_door() {
  Ref<ZooStartCutscene> self(this);
  auto next = [self] {
    if (ZooStartCutscene* s = self.get()) s->InitiateChild();
  };
  if (Object* door = BusDoor.get())
    tween::rotate_local(*door, DOOR_OPEN_EULER, 1).on_complete(next);
  else
    next();
}

void ZooStartCutscene::InitiateChild() {
  // From a count of 0, three children appear at 0, 1 and 2 s; the call at 3 s starts the fade, and
  // StartTask follows at 5 s, after a second of darkening and one of hold.
  if (curChildCount < int(Child.size())) {
    mission::set_active(Child[size_t(curChildCount)], true);
    ++curChildCount;
    invoke("InitiateChild", 1);
    return;
  }
  if (Fader* f = mission::fader()) f->Fade(1, 1, 1, transition::fadeInOut);
  invoke("StartTask", 2);
}

void ZooStartCutscene::StartTask() {
  mission::set_active(Cam, false);
  mission::set_active(DropongChildParent, false);
  mission::set_active(TeacherPack, true);
  if (GameManager* gm = mission::game_manager()) gm->ShowTeacherControls();
  mission::print_instruction("Walk toward deer's cage.", 5);
  mission::set_active(Arrows, true);
  if (Timer* t = mission::countdown()) t->StartTimer();
}

WH_REGISTER_COMPONENT(ZooStartCutscene)

}  // namespace wh
