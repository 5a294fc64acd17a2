/*
 * Gives the mission triggers their shared steps as free functions that keep no state of their own.
 * The four service getters read a class's Instance pointer at the moment of the call and warn when
 * it is null, so a caller needs only a null test. park chains the vehicle steps in order: the
 * trigger is disarmed, the controller switched off, the controls hidden, the body frozen and the
 * screen covered.
 */
#include "missions/mission_steps.hpp"

#include "actors/car_controller.hpp"
#include "flow/fader.hpp"
#include "flow/game_manager.hpp"
#include "flow/timer.hpp"
#include "missions/runtime_instruction.hpp"
#include "platform/core/log.hpp"
#include "platform/paths/minimap_follow.hpp"
#include "platform/physics/box_collider.hpp"
#include "platform/physics/rigid_body.hpp"
#include "platform/render/mesh_renderer.hpp"

namespace wh::mission {
namespace {

constexpr float UNCOVER_SECONDS = 1;

// Mission steps are one-off calls, never per frame: a warning each time
// is few enough and names every step that lacked its service.
template <class T>
T* service(T* instance, const char* name) {
  if (!instance) Log::warning("the scene has no {}", name);
  return instance;
}

}  // namespace

bool is_player(const Collider& collider) {
  return collider.CompareTag(PLAYER_TAG);
}

Object* take_vehicle(const Collider& collider, const Component& trigger) {
  // The collider may sit on a child object of the vehicle, so the search climbs from there.
  CarController* car = collider.object().get_component_in_parent<CarController>();
  if (!car) {
    Log::warning("{}: the player's collider {} belongs to no vehicle", trigger.object().path(),
                 collider.object().path());
    return nullptr;
  }
  car->set_enabled(false);
  // The controller's object is returned, not the collider's, since freeze looks for the rigid body
  // on that object itself.
  return &car->object();
}

void freeze(Object* vehicle) {
  if (!vehicle) return;
  if (RigidBody* body = vehicle->get_component<RigidBody>())
    body->constraints = RigidbodyConstraints::FreezeAll;
}

void disarm(Object& trigger) {
  // A trigger lacking one of these parts just skips that step.
  if (auto* r = trigger.get_component<MeshRenderer>()) r->set_enabled(false);
  if (auto* box = trigger.get_component<BoxCollider>()) box->set_enabled(false);
  if (!trigger.children().empty()) trigger.children().front()->set_active(false);
}

void park(Component& trigger, const Collider& collider, ObjRef& vehicle) {
  disarm(trigger.object());
  // When no controller is found, the reference keeps the object it held before, and freeze then
  // acts on that one.
  if (Object* v = take_vehicle(collider, trigger)) vehicle = v;
  if (GameManager* gm = game_manager()) gm->HideCarControls();
  freeze(vehicle.get());
  fade_in(1, 1);
}

void set_active(const ObjRef& o, bool on) {
  if (Object* x = o.get()) x->set_active(on);
}

GameManager* game_manager() {
  return service(GameManager::Instance, "GameManager");
}

Timer* countdown() {
  return service(Timer::Instance, "Timer");
}

Fader* fader() {
  return service(Fader::Instance, "Fader");
}

RuntimeInstruction* instruction_line() {
  return service(RuntimeInstruction::Instance, "RuntimeInstruction");
}

MinimapFollow* minimap(const GameManager& gm) {
  Object* map = gm.Map.get();
  // An unset map ends in the same warning as one without the component.
  MinimapFollow* follow = map ? map->get_component_in_children<MinimapFollow>(true) : nullptr;
  if (!follow) Log::warning("the minimap has no MinimapFollow to retarget");
  return follow;
}

void fade_in(float fade_in_time, float wait) {
  if (Fader* f = fader()) {
    f->FadeOutsec = UNCOVER_SECONDS;
    f->FadeIn(fade_in_time, wait);
  }
}

void radial_fill_in(float fill_time, float wait) {
  if (Fader* f = fader()) {
    f->FadeOutsec = UNCOVER_SECONDS;
    f->RadialFillIn(fill_time, wait);
  }
}

void print_instruction(const std::string& text, float reset_time) {
  if (RuntimeInstruction* r = instruction_line()) r->PrintInstruction(text, reset_time);
}

}  // namespace wh::mission
