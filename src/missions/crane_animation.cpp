/*
 * Runs a chain of timed moves in which each finished tween starts the next. The path is start,
 * Picking, picked, then after a pause Droping and dropped, and after another pause StartTask. The
 * cage changes parent at the two turning points, first to the magnet and then to the scripted
 * truck. The pauses go through invoke, which takes the operation's name as a string, so a rename
 * has to reach both that string and register_operations.
 */
#include "missions/crane_animation.hpp"

#include <fmt/format.h>

#include "flow/fader.hpp"
#include "flow/game_manager.hpp"
#include "flow/timer.hpp"
#include "missions/mission_steps.hpp"
#include "platform/paths/minimap_follow.hpp"
#include "platform/tween/tweener.hpp"

namespace wh {

WH_REGISTER_COMPONENT(CraneAnimation)

void CraneAnimation::describe(Fields& f) {
  f.required("BaseRotor", BaseRotor)
      .required("LowHand", LowHand)
      .required("UperRotor", UperRotor)
      .required("UperHand", UperHand)
      .required("MagnetPully", MagnetPully)
      .required("Magnet", Magnet)("PickingDuration", PickingDuration)("DropingDuration",
                                                                      DropingDuration)
      .required("Cage", Cage)
      .required("AnimTruck", AnimTruck)
      .required("TransportTruck", TransportTruck)
      .required("AnimCam", AnimCam)
      .required("TruckCam", TruckCam)("isTrailer", isTrailer)("TrailerTruck", TrailerTruck);
}

std::string CraneAnimation::check() const {
  const std::string problem = content_problem();
  return problem.empty() ? problem : fmt::format("the crane {}: {}", object().path(), problem);
}

std::string CraneAnimation::content_problem() const {
  if (PickingDuration < 0 || DropingDuration < 0) return "the crane's durations cannot be negative";
  if (isTrailer && TrailerTruck.empty())
    return "isTrailer needs the TrailerTruck the minimap follows";
  return {};
}

void CraneAnimation::register_operations(Operations<CraneAnimation>& ops) {
  ops.add("Picking", &CraneAnimation::Picking)
      .add("Droping", &CraneAnimation::Droping)
      .add("StartTask", &CraneAnimation::StartTask);
}

void CraneAnimation::start() {
  Picking();
}

// Each step hands over the rest of the sequence as `then`. A node that is not there ends the chain
// at that step, because `then` is not called.
void CraneAnimation::move(const ObjRef& node, Move kind, Vec3 target, float d,
                          std::function<void()> then) {
  Object* o = node.get();
  if (!o) return;
  // A zero duration sets the pose and runs `then` inside this call, so with PickingDuration 0 all
  // five moves are done before Picking returns.
  if (d <= 0) {
    if (kind == Move::Rotate)
      o->node().set_local_euler(target);
    else
      o->node().set_local_position(target);
    then();
    return;
  }
  TweenRef t =
      kind == Move::Rotate ? tween::rotate_local(*o, target, d) : tween::move_local(*o, target, d);
  // The continuations capture a bare `this`; the Ref tells at completion whether the crane still
  // exists, so the check has to come before `then`.
  Ref<CraneAnimation> self(this);
  t.on_complete([self, then = std::move(then)] {
    if (self.get()) then();
  });
}

void CraneAnimation::Picking() {
  // The moves run one after the other, so five equal shares fill the whole time: a PickingDuration
  // of 10 gives 2 seconds a move.
  const float d = PickingDuration / PICK_MOVES;
  move(BaseRotor, Move::Rotate, {0, 153, 0}, d, [this, d] {
    move(LowHand, Move::Position, {0.026f, 0.364f, 0.163f}, d, [this, d] {
      move(UperHand, Move::Position, {0, -0.163f, 0.814f}, d, [this, d] {
        move(MagnetPully, Move::Rotate, {14.5f, 0, 0}, d, [this, d] {
          move(UperRotor, Move::Rotate, {-13.3f, 0, 0}, d, [this] { picked(); });
        });
      });
    });
  });
}

void CraneAnimation::picked() {
  if (Object* cage = Cage.get()) cage->set_parent(Magnet.get(), true);
  invoke("Droping", PAUSE);
}

void CraneAnimation::Droping() {
  const float d = DropingDuration / DROP_MOVES;
  move(UperRotor, Move::Rotate, {-33.2f, 0, 0}, d, [this, d] {
    move(BaseRotor, Move::Rotate, {0, 176, 0}, d, [this, d] {
      move(Magnet, Move::Rotate, {0, -17.2f, 0}, d, [this, d] {
        // These three start together and only the last carries the chain on. With a
        // DropingDuration of 6 each move takes 1 second and dropped comes after 4: three single
        // moves, then this group.
        move(UperRotor, Move::Rotate, {-26.19f, 0, 0}, d, [] {});
        move(MagnetPully, Move::Rotate, {24.1f, 0, 0}, d, [] {});
        move(UperHand, Move::Position, {-0.01f, -0.24f, 0.97f}, d, [this] { dropped(); });
      });
    });
  });
}

void CraneAnimation::dropped() {
  if (Object* cage = Cage.get()) cage->set_parent(AnimTruck.get(), true);
  if (Fader* f = mission::fader()) f->Fade(1, 1, 1, transition::fadeInOut);
  invoke("StartTask", PAUSE);
}

void CraneAnimation::StartTask() {
  mission::set_active(AnimTruck, false);
  mission::set_active(AnimCam, false);
  mission::set_active(TransportTruck, true);
  mission::set_active(TruckCam, true);
  GameManager* gm = mission::game_manager();
  if (gm) gm->ShowCarControls();
  if (gm)
    if (MinimapFollow* map = mission::minimap(*gm))
      map->set_target(isTrailer ? TrailerTruck.get() : TransportTruck.get());
  if (gm) gm->ShowMap();
  mission::print_instruction("Drive the truck towards city zoo.", 4);
  if (Timer* t = mission::countdown()) t->StartTimer();
}

}  // namespace wh
