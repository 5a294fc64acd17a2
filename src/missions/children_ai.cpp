/*
 * Sends a child after the teacher and matches its animation to whether it has arrived. Move does
 * one step of this and has to be called repeatedly to follow a teacher who walks; face turns the
 * child once it stands.
 */
#include "missions/children_ai.hpp"

#include "platform/anim/animator.hpp"
#include "platform/nav/nav_mesh_agent.hpp"

namespace wh {
namespace {

constexpr int WALK = Animator::string_to_hash("walk");
constexpr int IDLE = Animator::string_to_hash("idle");

}  // namespace

void ChildrenAI::describe(Fields& f) {
  f("myAgent", myAgent)("Teacher", Teacher)("canMove", canMove)("anim", anim);
}

void ChildrenAI::Move() {
  if (!canMove) return;
  NavMeshAgent* agent = myAgent.get();
  if (!agent) return;
  Object* teacher = Teacher.get();
  if (teacher) agent->set_destination(teacher->node().position());
  // Until the new path is ready the remaining distance says nothing about it, so the animation is
  // left unchanged.
  if (agent->path_pending()) return;
  Animator* a = anim.get();
  if (agent->remaining_distance() <= agent->stoppingDistance) {
    if (a) {
      a->set_bool(WALK, false);
      a->set_bool(IDLE, true);
    }
    if (teacher) face(teacher->node().position());
  } else if (a) {
    a->set_bool(WALK, true);
    a->set_bool(IDLE, false);
  }
}

void ChildrenAI::face(Vec3 target) {
  // Neither has moved and nothing has turned the child since: it faces her.
  const Vec3 at = node().position();
  if (faced_ && at == faced_from_ && target == faced_target_ &&
      node().rotation() == faced_rotation_)
    return;
  node().look_at(target);
  faced_ = true;
  faced_from_ = at;
  faced_target_ = target;
  // Read back after look_at because the test above compares exactly; a later turn of the child
  // makes it differ and faces her again.
  faced_rotation_ = node().rotation();
}

WH_REGISTER_COMPONENT(ChildrenAI)

}  // namespace wh
