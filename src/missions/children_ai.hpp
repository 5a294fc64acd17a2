#pragma once
// A child of the school group: follows the teacher over the navigation mesh
// and walks, or idles facing the teacher once near enough.
#include "platform/core/component.hpp"

namespace wh {

class Animator;
class NavMeshAgent;

class ChildrenAI : public Component {
  WH_COMPONENT(ChildrenAI)
 public:
  Ref<NavMeshAgent> myAgent;
  ObjRef Teacher;  // whom to follow; may be unset
  bool canMove = true;
  Ref<Animator> anim;  // "walk" and "idle"

  void describe(Fields& f) override;
  void fixed_update() override { Move(); }

  void Move();

 private:
  void face(Vec3 target);

  // What the child last turned to face, from where.
  bool faced_ = false;
  Vec3 faced_from_{0.0f};
  Vec3 faced_target_{0.0f};
  Quat faced_rotation_{1, 0, 0, 0};
};

}  // namespace wh
