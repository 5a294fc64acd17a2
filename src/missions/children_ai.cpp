#include "missions/children_ai.hpp"

#include "platform/anim/animator.hpp"
#include "platform/nav/nav_mesh_agent.hpp"

namespace wh {

void ChildrenAI::describe(Fields& f) {
  f("myAgent", myAgent)("Teacher", Teacher)("canMove", canMove)("anim", anim);
}

void ChildrenAI::Move() {
  if (!canMove) return;
  NavMeshAgent* agent = myAgent.get();
  if (!agent) return;
  Object* teacher = Teacher.get();
  if (teacher) agent->set_destination(teacher->node().position());
  if (agent->path_pending()) return;
  Animator* a = anim.get();
  if (agent->remaining_distance() <= agent->stoppingDistance) {
    if (a) {
      a->set_bool("walk", false);
      a->set_bool("idle", true);
    }
    if (teacher) node().look_at(teacher->node().position());
  } else if (a) {
    a->set_bool("walk", true);
    a->set_bool("idle", false);
  }
}

WH_REGISTER_COMPONENT(ChildrenAI)

}  // namespace wh
