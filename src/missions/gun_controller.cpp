/*
 * Works as a small state machine driven by update: darts in the magazine allow a shot, an empty
 * magazine with a reserve offers the reload button, and neither ends the level unless an animal
 * was hit. Fire only raises isFire, which update consumes by calling shoot; shoot casts the ray
 * and passes a hit to on_hit. BulletsinMag and Totalbullets split the darts between magazine and
 * reserve, while RemainingBullets counts down by shots alone and feeds the label.
 */
#include "missions/gun_controller.hpp"

#include <fmt/format.h>

#include <filesystem>

#include "flow/game_manager.hpp"
#include "missions/animal_ai.hpp"
#include "platform/anim/animator.hpp"
#include "platform/audio/audio_source.hpp"
#include "platform/core/log.hpp"
#include "platform/core/world.hpp"
#include "platform/input/virtual_input.hpp"
#include "platform/physics/collider.hpp"
#include "platform/physics/physics.hpp"
#include "platform/ui/text.hpp"

namespace wh {

WH_REGISTER_COMPONENT(GunController)

namespace {

// Compares with the current state first, because update calls this each frame and set_active is
// needed only on a change.
void show(const ObjRef& o, bool on) {
  if (Object* x = o.get(); x && x->active_self() != on) x->set_active(on);
}

// Rewrites the text only when the number changes. The remembered values start at -1, so a first
// count of 0 is still written.
void label(Text* t, float value, float& shown) {
  if (!t || value == shown) return;
  shown = value;
  t->text = fmt::format("{}", value);
}

}  // namespace

void GunController::describe(Fields& f) {
  f("isCrossBow", isCrossBow)("Arrow", Arrow)("isGameOver", isGameOver)("ShootRange", ShootRange)(
      "Totalbullets", Totalbullets)("NoOfBulletsbullets", NoOfBulletsbullets)(
      "BulletsinMag", BulletsinMag)("perMagzineBullets", perMagzineBullets)("RemainingBullets",
                                                                            RemainingBullets)
      .required("Muzzle", Muzzle)("Fireclip", Fireclip)("Reloadclip", Reloadclip)
      .required("FireBtn", FireBtn)
      .required("ReloadBtn", ReloadBtn)
      .required("NoOfBulletsbulletstext", NoOfBulletsbulletstext)
      .required("RemainingBullettext", RemainingBullettext)
      .required("anim", anim)("isFire", isFire)
      .required("MyAudio", MyAudio)("StopShooting", StopShooting)("Injection", Injection)(
          "Hited", Hited)("ShootingHud", ShootingHud);
}

std::string GunController::check() const {
  const std::string problem = content_problem();
  return problem.empty() ? problem : fmt::format("the gun {}: {}", object().path(), problem);
}

std::string GunController::content_problem() const {
  // update and shoot rely on this: the parent is dereferenced each frame without a test.
  if (!object().parent()) return "the gun must hang under the object whose forward axis aims it";
  if (isCrossBow && Arrow.empty()) return "a crossbow needs its Arrow";
  if (Injection.empty()) return "Injection must name the dart template";
  if (!std::filesystem::exists(object().world().template_file(Injection)))
    return fmt::format("Injection names the template \"{}\", which does not exist", Injection);
  // Written as a negated comparison so that NaN is refused along with zero and negative ranges.
  if (!(ShootRange > 0)) return "ShootRange must be above 0";
  return {};
}

void GunController::register_operations(Operations<GunController>& ops) {
  ops.add("Fire", &GunController::Fire)
      .add("FillMagzine", &GunController::FillMagzine)
      .add("EnableArrow", &GunController::EnableArrow);
}

void GunController::start() {
  Totalbullets = RemainingBullets = NoOfBulletsbullets;
}

void GunController::update() {
  if (!StopShooting) {
    const Node& aim = object().parent()->node();
    const Vec3 origin = aim.position();
    const Vec3 direction = aim.forward();
    if (BulletsinMag > 0) {
      show(FireBtn, true);
      show(ReloadBtn, false);
      // Clearing the flag before shooting makes one request fire one dart. The muzzle shown by
      // shoot is hidden again by the next update that does not fire.
      if (isFire) {
        isFire = false;
        shoot(origin, direction);
      } else {
        show(Muzzle, false);
      }
    } else {
      show(Muzzle, false);
      show(FireBtn, false);
      if (Totalbullets > 0) {
        // The last dart is settled before this is reached: its ray is cast in the update that
        // empties the magazine, so a hit has already set Hited when the next update finds no
        // darts.
        show(ReloadBtn, true);
      } else if (!isGameOver && !Hited) {
        isGameOver = true;
        if (GameManager* gm = GameManager::Instance) {
          gm->HideShootingControls();
          gm->GameOver(GameManager::REASON_OUT_OF_DARTS);
        }
        StopShooting = true;
      }
    }
  }
  // Counts come after the shot so the labels show it in the same frame; input comes last, so a
  // press read here is fired by the next update.
  show_counts();
  Inputs();
}

void GunController::shoot(Vec3 origin, Vec3 direction) {
  if (Animator* a = anim.get()) a->set_trigger("Shoot");
  BulletsinMag -= 1;
  RemainingBullets -= 1;
  show(Muzzle, true);
  PlaySOund(Fireclip);
  if (isCrossBow) show(Arrow, false);
  // The shot lands at once along the aim, with no flying projectile. After an animal has been hit,
  // further shots still use up darts but leave none stuck in a target.
  const auto hit = world().system<Physics>().raycast(origin, direction, ShootRange);
  if (hit && !Hited) on_hit(*hit, direction);
}

void GunController::on_hit(const RaycastHit& hit, Vec3 direction) {
  Log::info("Gun controller Raycast hit");
  Object* target = &hit.collider->object();
  if (Object* dart = world().instantiate(Injection)) {
    Log::info("Injection Instantiate");
    dart->node().set_position(hit.point);
    Log::info("Injection Positioning");
    // The dart points along the shot, its tail toward the shooter.
    dart->node().look_at(hit.point + direction);
    Log::info("Injection rotate");
    // Parenting the dart to the struck object makes it follow that object's movement.
    dart->set_parent(target, true);
    Log::info("Injection making parent of hit pos collider");
  }
  // The collider may sit on a part below the animal, so the search goes up through the parents.
  // Anything without an AnimalAI keeps the dart and the hunt goes on.
  AnimalAI* animal = target->get_component_in_parent<AnimalAI>();
  if (!animal || Hited) return;
  Log::info("Animal Ai founded");
  animal->Hitted();
  Log::info("Hit function call");
  Hited = true;
  if (GameManager* gm = GameManager::Instance) gm->HideShootingControls();
  show(ShootingHud, false);
  Log::info("Shooting controls Hide");
}

void GunController::show_counts() {
  label(NoOfBulletsbulletstext.get(), NoOfBulletsbullets, shown_total_);
  label(RemainingBullettext.get(), RemainingBullets, shown_remaining_);
}

void GunController::Fire() {
  Log::info("Fire");
  isFire = true;
}

void GunController::FillMagzine() {
  // Starting from an empty magazine, a reserve of 12 with 5 to a magazine loads 5, 5 and then 2,
  // leaving 7, 2 and 0 in reserve.
  if (Totalbullets >= perMagzineBullets) {
    BulletsinMag = perMagzineBullets;
    Totalbullets -= perMagzineBullets;
  } else {
    BulletsinMag = Totalbullets;
    Totalbullets = 0;
  }
  if (Animator* a = anim.get()) a->set_trigger("Reload");
  PlaySOund(Reloadclip);
  // shoot hides the arrow, and it comes back only here, ARROW_DELAY after the reload starts.
  if (isCrossBow) invoke("EnableArrow", ARROW_DELAY);
}

void GunController::EnableArrow() {
  show(Arrow, true);
}

void GunController::PlaySOund(const std::string& clip) {
  if (AudioSource* a = MyAudio.get(); a && !clip.empty()) a->PlayOneShot(clip);
}

void GunController::Inputs() {
  if (VirtualInput::get_button_down("Fire")) Fire();
  if (VirtualInput::get_button_down("Reload")) FillMagzine();
}

}  // namespace wh
