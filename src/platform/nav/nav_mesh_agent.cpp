#include "platform/nav/nav_mesh_agent.hpp"

#include "platform/core/world.hpp"
#include "platform/nav/navigation.hpp"

namespace wh {

void NavMeshAgent::describe(Fields& f) {
  f("speed", speed)("acceleration", acceleration)("angularSpeed", angularSpeed)(
      "stoppingDistance", stoppingDistance)("radius", radius)("height", height)(
      "avoidance", avoidance)("updateRotation", updateRotation);
}

std::string NavMeshAgent::check() const {
  if (!(radius > 0) || radius > Navigation::MAX_AGENT_RADIUS)
    return "radius must be above 0 and at most 1.5";
  if (!(height > 0)) return "height must be above 0";
  if (speed < 0 || acceleration < 0 || stoppingDistance < 0)
    return "speed, acceleration and stoppingDistance must not be negative";
  return {};
}

void NavMeshAgent::on_enable() {
  service_ = &world().system<Navigation>();
  service_->add(*this);
}

void NavMeshAgent::on_disable() {
  if (service_) service_->remove(*this);
  service_ = nullptr;
  stopped_ = false;
}

void NavMeshAgent::set_destination(Vec3 target) {
  has_destination_ = true;
  destination_ = target;
  request_ = true;
}

void NavMeshAgent::reset_path() {
  has_destination_ = false;
  request_ = true;
  stopped_ = false;
  remaining_ = 0;
}

bool NavMeshAgent::path_pending() const {
  // A new destination for an agent that has a path keeps the old path until
  // the crowd plans the new one; without one, it waits for its first.
  return has_destination_ && (crowd_index_ < 0 || planning_ || (request_ && !had_path_));
}

WH_REGISTER_COMPONENT(NavMeshAgent)

}  // namespace wh
