#include "platform/physics/internal/step_world.hpp"

#include <algorithm>

namespace wh::detail {
namespace {

// This many static objects added at once (a scene, a template) get the static tree
// rebuilt; a few now and then fit into it well enough as they come.
constexpr int REBUILD_AFTER_STATICS = 64;
// The broadphase moves an object into its static tree once it has kept still for a step:
// two steps after the last static object came, all of them are there.
constexpr int STEPS_TO_SETTLE = 2;
// Subtrees this small are paired up bottom-up (the cost grows with the cube of the size).
constexpr int BOTTOM_UP_LEAVES = 8;

}  // namespace

void MovingIslands::updateActivationState(btCollisionWorld* world, btDispatcher* dispatcher) {
  if (!world_.only_rigid_bodies()) {
    btSimulationIslandManager::updateActivationState(world, dispatcher);
    return;
  }
  int index = 0;
  for (btCollisionObject* o : world_.moving()) {
    if (!o->isStaticOrKinematicObject()) o->setIslandTag(index++);
    o->setCompanionId(-1);
    o->setHitFraction(1);
  }
  initUnionFind(index);
  findUnions(dispatcher, world);
}

void MovingIslands::storeIslandActivationState(btCollisionWorld* world) {
  if (!world_.only_rigid_bodies()) {
    btSimulationIslandManager::storeIslandActivationState(world);
    return;
  }
  int index = 0;
  for (btCollisionObject* o : world_.moving()) {
    if (!o->isStaticOrKinematicObject()) {
      o->setIslandTag(getUnionFind().find(index));
      getUnionFind().getElement(index).m_sz = o->getWorldArrayIndex();
      o->setCompanionId(-1);
      ++index;
    } else {
      o->setIslandTag(-1);
      o->setCompanionId(-2);
    }
  }
}

StepWorld::StepWorld(btDispatcher* dispatcher, btDbvtBroadphase* broadphase,
                     btConstraintSolver* solver, btCollisionConfiguration* config)
    : btDiscreteDynamicsWorld(dispatcher, broadphase, solver, config),
      broadphase_(*broadphase),
      islands_(*this) {
  if (m_ownsIslandManager) {
    m_islandManager->~btSimulationIslandManager();
    btAlignedFree(m_islandManager);
  }
  m_islandManager = &islands_;
  m_ownsIslandManager = false;
}

StepWorld::~StepWorld() = default;

void StepWorld::addCollisionObject(btCollisionObject* o, int group, int mask) {
  btDiscreteDynamicsWorld::addCollisionObject(o, group, mask);
  moving_dirty_ = true;
  if (!btRigidBody::upcast(o)) ++others_;
  if (o->isStaticObject()) static_added(*o);
}

void StepWorld::removeCollisionObject(btCollisionObject* o) {
  if (!btRigidBody::upcast(o)) --others_;
  btDiscreteDynamicsWorld::removeCollisionObject(o);
  moving_dirty_ = true;
}

void StepWorld::addRigidBody(btRigidBody* body) {
  btDiscreteDynamicsWorld::addRigidBody(body);
  moving_dirty_ = true;
}

void StepWorld::addRigidBody(btRigidBody* body, int group, int mask) {
  btDiscreteDynamicsWorld::addRigidBody(body, group, mask);
  moving_dirty_ = true;
}

void StepWorld::removeRigidBody(btRigidBody* body) {
  btDiscreteDynamicsWorld::removeRigidBody(body);
  moving_dirty_ = true;
}

void StepWorld::static_added(btCollisionObject& o) {
  // What Bullet's island passes would tell it at the next step, and never change after.
  o.setIslandTag(-1);
  o.setCompanionId(-2);
  o.setHitFraction(1);
  ++statics_added_;
  steps_since_static_ = 0;
}

const std::vector<btCollisionObject*>& StepWorld::moving() {
  if (moving_dirty_) {
    moving_dirty_ = false;
    moving_.assign(m_nonStaticRigidBodies.size() ? &m_nonStaticRigidBodies[0] : nullptr,
                   m_nonStaticRigidBodies.size()
                       ? &m_nonStaticRigidBodies[0] + m_nonStaticRigidBodies.size()
                       : nullptr);
    std::sort(moving_.begin(), moving_.end(),
              [](const btCollisionObject* a, const btCollisionObject* b) {
                return a->getWorldArrayIndex() < b->getWorldArrayIndex();
              });
  }
  return moving_;
}

int StepWorld::stepSimulation(btScalar dt, int max_sub_steps, btScalar fixed_dt) {
  const int steps = btDiscreteDynamicsWorld::stepSimulation(dt, max_sub_steps, fixed_dt);
  after_step();
  return steps;
}

void StepWorld::updateAabbs() {
  if (m_forceUpdateAllAabbs || !only_rigid_bodies()) {
    btDiscreteDynamicsWorld::updateAabbs();
    return;
  }
  for (btCollisionObject* o : moving())
    if (o->isActive()) updateSingleAabb(o);
}

void StepWorld::saveKinematicState(btScalar dt) {
  if (!only_rigid_bodies()) {
    btDiscreteDynamicsWorld::saveKinematicState(dt);
    return;
  }
  for (btCollisionObject* o : moving()) {
    btRigidBody* body = btRigidBody::upcast(o);
    if (body && body->getActivationState() != ISLAND_SLEEPING && body->isKinematicObject())
      body->saveKinematicState(dt);
  }
}

void StepWorld::after_step() {
  if (statics_added_ == 0 || ++steps_since_static_ < STEPS_TO_SETTLE) return;
  if (statics_added_ >= REBUILD_AFTER_STATICS) {
    broadphase_.m_sets[1].optimizeTopDown(BOTTOM_UP_LEAVES);
    broadphase_.m_fixedleft = 0;  // a tree built whole needs no piecewise tuning
  }
  statics_added_ = 0;
}

}  // namespace wh::detail
