#pragma once
// Bullet's dynamics world, made to pay per step for what can move, not for the scenery.
#include <btBulletDynamicsCommon.h>

#include <BulletCollision/BroadphaseCollision/btDbvtBroadphase.h>
#include <BulletCollision/CollisionDispatch/btSimulationIslandManager.h>
#include <vector>

namespace wh::detail {

class StepWorld;

// Numbers the islands of the objects that can move. Static objects keep no island (tag -1)
// and are skipped, where Bullet's own passes visit every object to tell it so again.
class MovingIslands : public btSimulationIslandManager {
 public:
  explicit MovingIslands(StepWorld& world) : world_(world) {}
  void updateActivationState(btCollisionWorld* world, btDispatcher* dispatcher) override;
  void storeIslandActivationState(btCollisionWorld* world) override;

 private:
  StepWorld& world_;
};

// Bullet visits every collision object at every step: to save kinematic states, to update
// bounds and to number islands. Static objects take no part in any of them: Bullet puts a
// static object to sleep when it is added (and this service never wakes one by force), so
// its bounds stay as they are; it is never kinematic and joins no island. Here those
// passes visit only the objects that can move, in the order of the world's object array,
// as Bullet would, so a step does exactly what Bullet's own step does.
//
// Static objects reach the broadphase's static tree one by one, in the order they came to
// rest, and a tree grown that way from a whole loaded scene is deep and lopsided (scenery
// far away spills into the branches near at hand), which every moving object pays for on
// every query. So once many static objects were added and have settled there, the static
// tree is rebuilt from the top down.
class StepWorld : public btDiscreteDynamicsWorld {
 public:
  StepWorld(btDispatcher* dispatcher, btDbvtBroadphase* broadphase, btConstraintSolver* solver,
            btCollisionConfiguration* config);
  ~StepWorld() override;

  void addCollisionObject(btCollisionObject* o, int group, int mask) override;
  void removeCollisionObject(btCollisionObject* o) override;
  void addRigidBody(btRigidBody* body) override;
  void addRigidBody(btRigidBody* body, int group, int mask) override;
  void removeRigidBody(btRigidBody* body) override;
  int stepSimulation(btScalar dt, int max_sub_steps = 1,
                     btScalar fixed_dt = btScalar(1) / btScalar(60)) override;
  void updateAabbs() override;

  // The objects that can move (all but the static ones), in the object array's order.
  const std::vector<btCollisionObject*>& moving();
  // False when an object that is not a rigid body was added: Bullet's own passes then.
  bool only_rigid_bodies() const { return others_ == 0; }

 protected:
  void saveKinematicState(btScalar dt) override;

 private:
  void after_step();
  void static_added(btCollisionObject& o);

  btDbvtBroadphase& broadphase_;
  MovingIslands islands_;
  std::vector<btCollisionObject*> moving_;
  bool moving_dirty_ = true;
  int others_ = 0;
  // Static objects added since the static tree was last rebuilt, and the steps since the
  // last of them came.
  int statics_added_ = 0;
  int steps_since_static_ = 0;
};

}  // namespace wh::detail
