#pragma once
// The tranquilliser gun (or crossbow) of the hunts: darts in the magazine and
// in reserve, the fire and reload buttons, the shot along the forward axis of
// the object the gun hangs under, a dart left stuck in whatever it hits, and
// the first animal hit reported to that animal. Running out of darts before
// an animal is hit fails the level once.
#include <string>

#include "platform/core/component.hpp"

namespace wh {

class Animator;
class AudioSource;
class Text;

class GunController : public Component {
  WH_COMPONENT(GunController)
 public:
  static constexpr float ARROW_DELAY = 0.7f;

  bool isCrossBow = false;
  ObjRef Arrow;
  bool isGameOver = false;
  float ShootRange = 0;
  float Totalbullets = 0;
  float NoOfBulletsbullets = 0;
  float BulletsinMag = 0;
  float perMagzineBullets = 0;
  float RemainingBullets = 0;
  ObjRef Muzzle;
  std::string Fireclip;
  std::string Reloadclip;
  ObjRef FireBtn;
  ObjRef ReloadBtn;
  Ref<Text> NoOfBulletsbulletstext;
  Ref<Text> RemainingBullettext;
  Ref<Animator> anim;
  bool isFire = false;
  Ref<AudioSource> MyAudio;
  bool StopShooting = false;
  std::string Injection;  // template name of the dart
  bool Hited = false;
  // The level's own shooting screen (crosshair, buttons, counts), put away
  // for good once an animal is hit so that nothing of it shows over the
  // animal's close-up. Optional.
  ObjRef ShootingHud;

  void describe(Fields& f) override;
  // The gun needs its aim (a parent), its buttons, labels, animator, audio
  // and a dart template that exists.
  std::string check() const override;
  static void register_operations(Operations<GunController>& ops);
  void start() override;
  void update() override;

  void Fire();
  void FillMagzine();
  void EnableArrow();
  void PlaySOund(const std::string& clip);
  void Inputs();

 private:
  void shoot(Vec3 origin, Vec3 direction);
  void on_hit(const struct RaycastHit& hit, Vec3 direction);
  void show_counts();
  std::string content_problem() const;
  float shown_total_ = -1;
  float shown_remaining_ = -1;
};

}  // namespace wh
