#include "platform/nav/navigation.hpp"

#include <DetourCrowd.h>
#include <DetourNavMeshQuery.h>

#include <algorithm>
#include <cmath>
#include <limits>

#include "platform/core/log.hpp"
#include "platform/core/world.hpp"
#include "platform/nav/nav_mesh_agent.hpp"

namespace wh {
namespace {

// A destination that moved less than this since its last full plan only
// drags the end of the current path along (a child following a walking
// teacher sets a new destination every step).
constexpr float REPLAN_DISTANCE = 1.0f;
// Closer than this to the destination the path already leads to counts as the same one.
constexpr float SAME_DESTINATION = 0.01f;
// How far from the agent's object the service looks for the mesh.
constexpr float PLACE_REACH = 5.0f;
// How far from a destination the service looks for the nearest reachable point.
constexpr float DESTINATION_REACH = 200.0f;
// It looks this near first: a destination on the mesh (the usual one) is
// found among a few polygons rather than all of them.
constexpr float DESTINATION_NEAR = 2.0f;
constexpr float TURN_MIN_SPEED = 0.1f;
// A resting agent wakes once its destination has moved further than the
// slack it has left within its stopping distance, and at least this far.
constexpr float WAKE_DISTANCE = 0.05f;
// A crowd update that moved an agent less than this left it where it was.
constexpr float STILL_DISTANCE = 1e-3f;

dtCrowdAgentParams params_of(const NavMeshAgent& a, bool stopped) {
  dtCrowdAgentParams p{};
  p.radius = std::clamp(a.radius, 0.05f, Navigation::MAX_AGENT_RADIUS);
  p.height = a.height;
  p.maxAcceleration = a.acceleration;
  p.maxSpeed = a.speed;
  p.collisionQueryRange = p.radius * 12.0f;
  p.pathOptimizationRange = p.radius * 30.0f;
  p.updateFlags = DT_CROWD_ANTICIPATE_TURNS | DT_CROWD_OPTIMIZE_VIS | DT_CROWD_OPTIMIZE_TOPO;
  if (a.avoidance) p.updateFlags |= DT_CROWD_OBSTACLE_AVOIDANCE | DT_CROWD_SEPARATION;
  p.obstacleAvoidanceType = 0;
  p.separationWeight = 2.0f;
  // A stopped agent's desired speed is 0: steering, separation and velocity
  // sampling would all come to nothing, so it does none of them (and leaves
  // its path as it is). Its neighbours still push it out of the way.
  if (stopped) {
    p.maxSpeed = 0;
    p.updateFlags = 0;
  }
  return p;
}

bool planning(unsigned char state) {
  return state == DT_CROWDAGENT_TARGET_REQUESTING ||
         state == DT_CROWDAGENT_TARGET_WAITING_FOR_QUEUE ||
         state == DT_CROWDAGENT_TARGET_WAITING_FOR_PATH;
}

Vec3 vec(const float* v) {
  return {v[0], v[1], v[2]};
}

float flat_distance(Vec3 a, Vec3 b) {
  return glm::length(Vec2(a.x - b.x, a.z - b.z));
}

}  // namespace

Navigation::Navigation(World&) {}

Navigation::~Navigation() {
  dtFreeCrowd(crowd_);
}

void Navigation::set_mesh(std::unique_ptr<NavMesh> mesh) {
  clear_mesh();
  if (!mesh) return;
  mesh_ = std::move(mesh);
  if (!make_crowd(capacity_for(agents_.size()))) {
    Log::error("navigation: the crowd could not be made for the mesh");
    mesh_.reset();
    return;
  }
  phase_ = interval_ - 1;  // the first step works the crowd out
  elapsed_ = 0;
}

int Navigation::capacity_for(size_t agents) {
  // Detour walks every slot of its crowd in each update, used or not.
  int capacity = MIN_CAPACITY;
  while (capacity < MAX_AGENTS && size_t(capacity) < agents) capacity *= 2;
  return std::min(capacity, MAX_AGENTS);
}

bool Navigation::make_crowd(int capacity) {
  dtCrowd* crowd = dtAllocCrowd();
  if (!crowd || !crowd->init(capacity, MAX_AGENT_RADIUS, mesh_->detour())) {
    dtFreeCrowd(crowd);
    return false;
  }
  // One avoidance setting, Detour's low quality (5 directions, 2 rings, no
  // refining): good enough for a school group at walking pace, and cheap.
  dtObstacleAvoidanceParams avoid = *crowd->getObstacleAvoidanceParams(0);
  avoid.velBias = 0.5f;
  avoid.adaptiveDivs = 5;
  avoid.adaptiveRings = 2;
  avoid.adaptiveDepth = 1;
  crowd->setObstacleAvoidanceParams(0, &avoid);
  for (NavMeshAgent* a : agents_) unplace(*a);
  dtFreeCrowd(crowd_);
  crowd_ = crowd;
  capacity_ = capacity;
  return true;
}

void Navigation::set_update_interval(int steps) {
  interval_ = std::max(1, steps);
  phase_ = std::min(phase_, interval_ - 1);
}

void Navigation::clear_mesh() {
  for (NavMeshAgent* a : agents_) unplace(*a);
  dtFreeCrowd(crowd_);
  crowd_ = nullptr;
  capacity_ = 0;
  mesh_.reset();
}

void Navigation::add(NavMeshAgent& agent) {
  if (std::find(agents_.begin(), agents_.end(), &agent) == agents_.end()) agents_.push_back(&agent);
}

void Navigation::remove(NavMeshAgent& agent) {
  unplace(agent);
  std::erase(agents_, &agent);
}

void Navigation::place(NavMeshAgent& a) {
  const Vec3 at = a.node().position();
  const std::optional<Vec3> on = mesh_->nearest_point(at, PLACE_REACH);
  if (!on) {
    if (!a.off_mesh_warned_)
      Log::warning("navigation: {} stands off the mesh (at {:.1f} {:.1f} {:.1f})",
                   a.object().path(), at.x, at.y, at.z);
    a.off_mesh_warned_ = true;
    return;
  }
  a.stopped_ = false;
  const dtCrowdAgentParams p = params_of(a, false);
  const int index = crowd_->addAgent(&on->x, &p);
  if (index < 0) {
    if (!a.off_mesh_warned_)
      Log::warning("navigation: the crowd is full, {} stands", a.object().path());
    a.off_mesh_warned_ = true;
    return;
  }
  a.crowd_index_ = index;
  a.node().set_position(*on);
  a.written_ = a.from_ = a.to_ = *on;
  a.resting_ = false;
  a.velocity_ = Vec3(0.0f);
  a.heading_.reset();
  a.turned_ = false;
  a.request_ = a.has_destination_;
  a.planning_ = false;
  a.had_path_ = false;
}

void Navigation::unplace(NavMeshAgent& a) {
  if (a.crowd_index_ >= 0 && crowd_) crowd_->removeAgent(a.crowd_index_);
  a.crowd_index_ = -1;
  a.planning_ = false;
  a.resting_ = false;
  a.request_ = a.has_destination_;
}

bool Navigation::wakes(NavMeshAgent& a) {
  if (!a.resting_) return true;
  // Its stopping distance was made shorter than where it stands.
  if (a.has_destination_ && a.remaining_ > a.stoppingDistance) return a.resting_ = false, true;
  if (!a.request_) return false;
  const dtCrowdAgent* ag = crowd_->getAgent(a.crowd_index_);
  if (!a.has_destination_) {
    // Already without a target: nothing to take back.
    if (ag->targetState != DT_CROWDAGENT_TARGET_NONE) return a.resting_ = false, true;
    a.request_ = false;
    return false;
  }
  if (ag->targetState != DT_CROWDAGENT_TARGET_VALID) return a.resting_ = false, true;
  // Still within the stopping distance however the path bends to it.
  const float slack = std::max(WAKE_DISTANCE, a.stoppingDistance - a.remaining_);
  if (glm::distance(a.destination_, a.dragged_) <= slack) return false;
  a.resting_ = false;
  return true;
}

void Navigation::push_request(NavMeshAgent& a) {
  if (!a.request_) return;
  a.request_ = false;
  if (!a.has_destination_) {
    crowd_->resetMoveTarget(a.crowd_index_);
    return;
  }
  dtCrowdAgent* ag = crowd_->getEditableAgent(a.crowd_index_);
  const dtQueryFilter* filter = crowd_->getFilter(ag->params.queryFilterType);
  // The same destination again (a child whose teacher stands): the path holds.
  if (ag->targetState == DT_CROWDAGENT_TARGET_VALID &&
      glm::distance(a.destination_, a.dragged_) < SAME_DESTINATION)
    return;
  if (ag->targetState == DT_CROWDAGENT_TARGET_VALID &&
      glm::distance(a.destination_, a.requested_) < REPLAN_DISTANCE) {
    a.dragged_ = a.destination_;
    // Drag the end of the path along the surface; the full plan waits
    // until the destination has gone far enough.
    if (ag->corridor.moveTargetPosition(&a.destination_.x, mesh_->query(), filter)) {
      const float* t = ag->corridor.getTarget();
      std::copy(t, t + 3, ag->targetPos);
      ag->targetRef = ag->corridor.getLastPoly();
      return;
    }
  }
  dtPolyRef ref = 0;
  float nearest[3];
  for (const float reach : {DESTINATION_NEAR, DESTINATION_REACH}) {
    const float extents[3] = {reach, mesh_->settings().agent_height * 4.0f, reach};
    if (dtStatusSucceed(
            mesh_->query()->findNearestPoly(&a.destination_.x, extents, filter, &ref, nearest)) &&
        ref)
      break;
    ref = 0;
  }
  if (!ref) {
    Log::warning("navigation: no part of the mesh is near the destination of {}",
                 a.object().path());
    crowd_->resetMoveTarget(a.crowd_index_);
    return;
  }
  crowd_->requestMoveTarget(a.crowd_index_, ref, nearest);
  a.requested_ = a.destination_;
  a.dragged_ = a.destination_;
  a.planning_ = true;
}

void Navigation::fixed_step(float dt) {
  if (!crowd_ || dt <= 0) return;
  // More agents than the crowd holds: a larger crowd, where each stands.
  if (agents_.size() > size_t(capacity_) && capacity_ < MAX_AGENTS)
    make_crowd(capacity_for(agents_.size()));
  for (NavMeshAgent* a : agents_) {
    if (a->crowd_index_ >= 0 && glm::distance(a->node().position(), a->written_) > 1e-3f) {
      unplace(*a);  // moved by hand: put it where it now stands
    }
    if (a->crowd_index_ < 0) place(*a);
  }
  elapsed_ += dt;
  if (++phase_ >= interval_) {
    update_crowd(elapsed_);
    phase_ = 0;
    elapsed_ = 0;
  }
  for (NavMeshAgent* a : agents_)
    if (a->crowd_index_ >= 0) glide(*a, dt);
}

void Navigation::update_crowd(float dt) {
  bool needed = false;
  for (NavMeshAgent* a : agents_) {
    if (a->crowd_index_ < 0 || !wakes(*a)) continue;
    needed = true;
    const dtCrowdAgentParams p = params_of(*a, a->stopped_);
    crowd_->updateAgentParameters(a->crowd_index_, &p);
    push_request(*a);
  }
  // Every agent rests and nothing calls it away: the crowd would leave
  // each where it is.
  if (!needed) {
    for (NavMeshAgent* a : agents_) a->from_ = a->to_;
    return;
  }
  crowd_->update(dt, nullptr);
  ++crowd_updates_;
  for (NavMeshAgent* a : agents_)
    if (a->crowd_index_ >= 0) read_back(*a);
}

void Navigation::glide(NavMeshAgent& a, float dt) {
  // A stopped agent is only nudged by its neighbours: it keeps the way it faces.
  if (a.updateRotation && !a.stopped_ && a.heading_) turn(a, *a.heading_, dt);
  const float t = std::min(1.0f, float(phase_ + 1) / float(interval_));
  const Vec3 pos = a.from_ + (a.to_ - a.from_) * t;
  if (pos != a.written_) {
    write_position(a, pos);
    a.written_ = pos;
  }
}

void Navigation::write_position(NavMeshAgent& a, Vec3 pos) {
  Node& n = a.node();
  const Node* parent = n.parent();
  if (!parent) return n.set_position(pos);
  // As Node::set_position does, with the parent's inverse kept while the parent stays put.
  const Mat4& world = parent->local_to_world();
  if (!a.parent_known_ || world != a.parent_world_) {
    a.parent_known_ = true;
    a.parent_world_ = world;
    a.parent_inverse_ = glm::inverse(world);
  }
  n.set_local_position(Vec3(a.parent_inverse_ * Vec4(pos, 1.0f)));
}

void Navigation::turn(NavMeshAgent& a, float want, float dt) {
  Node& n = a.node();
  const Quat parent = n.parent() ? n.parent()->rotation() : Quat(1, 0, 0, 0);
  // Nothing else has turned it since it last turned: it faces the yaw it turned to.
  const bool own = a.turned_ && n.local_rotation() == a.turned_local_ && parent == a.turned_parent_;
  const float have = own ? a.turned_yaw_ : n.euler().y;
  const float diff = std::remainder(want - have, 360.0f);
  if (diff == 0) return;
  const float step = a.angularSpeed * dt;
  const float yaw = std::abs(diff) <= step ? want : have + std::copysign(step, diff);
  n.set_euler(Vec3(0, yaw, 0));
  a.turned_ = true;
  a.turned_yaw_ = yaw;
  a.turned_local_ = n.local_rotation();
  a.turned_parent_ = parent;
}

void Navigation::read_back(NavMeshAgent& a) {
  const dtCrowdAgent* ag = crowd_->getAgent(a.crowd_index_);
  const Vec3 pos = vec(ag->npos);
  const bool still = glm::distance(pos, a.to_) < STILL_DISTANCE;
  a.from_ = a.written_;
  a.to_ = pos;
  a.velocity_ = vec(ag->vel);
  a.heading_.reset();
  if (glm::length(Vec2(a.velocity_.x, a.velocity_.z)) > TURN_MIN_SPEED)
    a.heading_ = glm::degrees(std::atan2(a.velocity_.x, a.velocity_.z));
  a.planning_ = planning(ag->targetState);
  if (ag->targetState == DT_CROWDAGENT_TARGET_VALID) a.had_path_ = true;

  if (!a.has_destination_ || ag->targetState == DT_CROWDAGENT_TARGET_NONE) {
    a.remaining_ = 0;
    a.path_end_ = pos;
    a.partial_ = false;
  } else if (ag->targetState == DT_CROWDAGENT_TARGET_FAILED) {
    a.remaining_ = std::numeric_limits<float>::infinity();
    a.path_end_ = pos;
    a.partial_ = true;
  } else {
    const Vec3 end = vec(ag->corridor.getTarget());
    float rest = 0;
    Vec3 from = pos;
    for (int i = 0; i < ag->ncorners; ++i) {
      const Vec3 c = vec(&ag->cornerVerts[i * 3]);
      rest += glm::distance(from, c);
      from = c;
    }
    const bool at_end =
        ag->ncorners > 0 && (ag->cornerFlags[ag->ncorners - 1] & DT_STRAIGHTPATH_END);
    if (!at_end) rest += glm::distance(from, end);
    a.remaining_ = rest;
    a.path_end_ = end;
    a.partial_ = !a.planning_ && flat_distance(end, a.destination_) > std::max(0.5f, a.radius);
  }
  a.stopped_ = a.has_destination_ && !a.planning_ && a.remaining_ <= a.stoppingDistance;
  const bool targetless = !a.has_destination_ && ag->targetState == DT_CROWDAGENT_TARGET_NONE;
  a.resting_ = (a.stopped_ || targetless) && still && a.velocity_ == Vec3(0.0f);
}

}  // namespace wh
