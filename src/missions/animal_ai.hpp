#pragma once
// The huntable animal. It idles or walks its path; a dart makes it bolt for a
// second and collapse while its close-up camera watches, after which the
// level completes or the next task starts. An innocent soul must not be
// shot: it falls, the line says so, and the level fails.
#include "platform/core/component.hpp"
#include "platform/core/sequence.hpp"

namespace wh {

class Animator;
class WaypointMover;

class AnimalAI : public Component {
  WH_COMPONENT(AnimalAI)
 public:
  enum class Behaviour { idle = 0, walking = 1, innocentSoul = 2 };

  static constexpr float LATE_HIT_DELAY = 0.2f;
  static constexpr float BOLT_SECONDS = 1;
  static constexpr float CLOSE_UP_SECONDS = 8;
  static constexpr float INNOCENT_MESSAGE_DELAY = 0.1f;
  static constexpr float INNOCENT_MESSAGE_SECONDS = 5;
  static constexpr float INNOCENT_FADE_DELAY = 4;

  Behaviour AnimalBehaviour = Behaviour::idle;
  Ref<WaypointMover> MySpline;
  float Runspeed = 4;
  float Walkspeed = 0.8f;
  Ref<Animator> Anim;
  ObjRef MyCam;
  bool LevelCompleteOnDie = false;
  bool EffectOnDie = false;
  ObjRef EffectedAnimal;
  ObjRef NextTaskGenerator;
  bool HaveSpline = false;

  void describe(Fields& f) override;
  // An animal needs its animator; a huntable one its close-up camera and its
  // next task (unless it completes the level); a companion an animator and a mover.
  std::string check() const override;
  static void register_operations(Operations<AnimalAI>& ops);
  void start() override;

  void Hitted();
  void LateHit();
  void Die();

 private:
  Sequence DisableCam();
  Sequence InnocentKilled();
  void set_speed(float speed);
  std::string content_problem() const;
};

}  // namespace wh
