#pragma once
// The Bullet side of the physics service. Only the service's own sources include this
// file: game code sees Physics and the components, never a Bullet type.
#include <btBulletDynamicsCommon.h>

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "platform/core/handle.hpp"
#include "platform/core/math.hpp"
#include "platform/physics/internal/step_world.hpp"
#include "platform/physics/internal/trigger_tracker.hpp"

namespace wh {

class CharacterController;
class Collider;
class Joint;
class Object;
class RigidBody;
class WheelCollider;
class World;

namespace detail {

inline btVector3 to_bt(Vec3 v) {
  return {v.x, v.y, v.z};
}
inline Vec3 to_vec(const btVector3& v) {
  return {v.x(), v.y(), v.z()};
}
inline btQuaternion to_bt(Quat q) {
  return {q.x, q.y, q.z, q.w};
}
inline Quat to_quat(const btQuaternion& q) {
  return Quat(q.w(), q.x(), q.y(), q.z());
}
inline btTransform make_transform(Vec3 p, Quat q) {
  return btTransform(to_bt(q), to_bt(p));
}
bool finite(Vec3 v);
bool finite(Quat q);
bool finite(const btTransform& t);

// What a collider is, in its object's own axes before the object's scale.
struct ShapeSpec {
  enum Kind { BOX, SPHERE, CAPSULE, MESH } kind = BOX;
  Vec3 center{0.0f};
  Vec3 size{1.0f};       // box: edge lengths
  float radius = 0.5f;   // sphere, capsule
  float height = 2.0f;   // capsule: end to end, caps included
  int direction = 1;     // capsule axis: 0 x, 1 y, 2 z
  bool upright = false;  // the shape keeps the world's up whatever the object's rotation
  const std::vector<Vec3>* vertices = nullptr;  // mesh
  const std::vector<int>* triangles = nullptr;  // mesh: three vertex indices each
};

// Broadphase groups. Nothing pairs with something of its own kind that stays put: static
// scenery meets dynamic bodies and moving triggers; a trigger that stays put meets what
// moves; moving solids (kinematic) meet triggers and dynamic bodies; moving triggers and
// dynamic bodies meet everything.
enum Group : int {
  STATIC_SOLID = 1 << 0,
  STATIC_TRIGGER = 1 << 1,
  MOVING_SOLID = 1 << 2,
  MOVING_TRIGGER = 1 << 3,
  DYNAMIC = 1 << 4,
};
int mask_for(int group);

struct BodyState;
struct ColliderState;

// The user pointer of every Bullet object made here.
struct Proxy {
  ColliderState* lone = nullptr;  // a collider with a Bullet object of its own
  BodyState* body = nullptr;      // a rigid body with its solid colliders
  Object* owner = nullptr;
  RigidBody* rigid = nullptr;  // the body it moves with, if any
  bool trigger = false;
  bool dynamic = false;
  // The collider of a contact or query result; `index` is Bullet's child index (-1: none).
  Collider* part(int index) const;
  // Whether the object's pose or shape changed since the step before `step`.
  bool moved(const btCollisionObject& o, uint32_t step);

 private:
  btTransform seen_ = btTransform::getIdentity();
  const btCollisionShape* seen_shape_ = nullptr;
  uint32_t seen_step_ = 0;
  bool moved_ = true;
};

inline Proxy* proxy_of(const btCollisionObject* o) {
  return o ? static_cast<Proxy*>(o->getUserPointer()) : nullptr;
}

struct ColliderState {
  Collider* collider = nullptr;
  ShapeSpec spec;
  std::unique_ptr<btCollisionShape> shape;  // built for `scale`
  std::vector<btVector3> mesh_vertices;
  std::vector<int> mesh_indices;
  std::unique_ptr<btTriangleIndexVertexArray> mesh;
  Vec3 scale{1.0f};
  Vec3 offset{0.0f};  // the scaled centre, in the object's axes
  float volume = 0;

  std::unique_ptr<btRigidBody> object;  // when the collider stands alone
  Proxy proxy;
  bool in_world = false;
  bool moving = false;   // follows a node that has moved: a kinematic object
  bool dirty = false;    // waits to be (re)attached
  bool enabled = false;  // registered with the physics service
  int list_index = -1;   // in PhysicsImpl::colliders
  int lone_index = -1;   // in PhysicsImpl::lone
  bool bad_pose_reported = false;

  BodyState* body = nullptr;      // the body whose compound holds this collider
  RigidBody* attached = nullptr;  // the body it moves with (triggers too)
  int part_index = -1;
  Vec3 rel_pos{0.0f};  // pose in the body's node frame
  Quat rel_rot{1, 0, 0, 0};

  Vec3 seen_pos{0.0f};  // the node's world pose when last synced
  Quat seen_rot{1, 0, 0, 0};
  Vec3 seen_scale{1.0f};
  uintptr_t seen_chain = 0;  // the ancestors when last attached

  bool is_trigger() const;
  bool is_character() const;
};

struct WheelState;
struct JointState;

struct BodyState {
  RigidBody* rb = nullptr;
  std::unique_ptr<btRigidBody> object;
  std::unique_ptr<btCompoundShape> compound;
  btEmptyShape empty;
  Proxy proxy;
  std::vector<ColliderState*> parts;
  std::vector<WheelState*> wheels;
  std::vector<JointState*> joints;
  bool in_world = false;
  bool shape_dirty = true;
  bool enabled = false;
  int list_index = -1;
  Vec3 com{0.0f};  // centre of mass from the node origin, in the node's axes, world units

  // The component's settings as last applied; a difference is a change made by the game.
  float mass = -1;
  float drag = -1;
  float angular_drag = -1;
  bool use_gravity = true;
  bool kinematic = false;
  int constraints = -1;
  bool automatic_com = true;
  Vec3 manual_com{0.0f};
  Vec3 seen_velocity{0.0f};
  Vec3 seen_angular{0.0f};
  Vec3 seen_pos{0.0f};  // the node pose as the last step left it
  Quat seen_rot{1, 0, 0, 0};
  Vec3 seen_scale{1.0f};
  btTransform last_good = btTransform::getIdentity();
  bool reported = false;  // the runaway warning was logged

  // Pushes from the game since the last step.
  Vec3 impulse{0.0f};
  Vec3 delta_v{0.0f};
  Vec3 angular_impulse{0.0f};
  Vec3 delta_w{0.0f};
  bool has_target_pos = false;
  bool has_target_rot = false;
  bool moved_by_target = false;
  Vec3 target_pos{0.0f};
  Quat target_rot{1, 0, 0, 0};

  // Tyre sub-steps of the vehicle on this body.
  float substep_threshold = 5;
  int steps_below = 3;
  int steps_above = 1;

  bool dynamic() const { return !kinematic; }
};

struct WheelState {
  WheelCollider* wheel = nullptr;
  BodyState* body = nullptr;
  bool dirty = false;
  bool enabled = false;
  bool reported = false;
  int list_index = -1;
  float omega = 0;   // spin, radians per second, positive rolling forward
  float spin = 0;    // radians
  float length = 0;  // current suspension length: top of travel to wheel centre
  float last_compression = 0;
  bool grounded = false;
  Vec3 point{0.0f}, normal{0.0f, 1.0f, 0.0f}, forward{0.0f, 0.0f, 1.0f}, sideways{1.0f, 0.0f, 0.0f};
  float force = 0, forward_slip = 0, sideways_slip = 0;
  SlotId ground;
  // Sub-step settings asked for before the wheel found its body.
  bool substeps_set = false;
  float substep_threshold = 5;
  int steps_below = 3;
  int steps_above = 1;
};

struct JointState {
  Joint* joint = nullptr;
  std::unique_ptr<btTypedConstraint> constraint;
  BodyState* a = nullptr;
  BodyState* b = nullptr;
  bool enabled = false;
  bool reported = false;
  int list_index = -1;
};

class PairFilter : public btOverlapFilterCallback {
 public:
  bool needBroadphaseCollision(btBroadphaseProxy* a, btBroadphaseProxy* b) const override;
};

// Trigger pairs stay out of Bullet's contact pass, which would work out contact points and
// depths for nothing, at the poses from before the step's motion; TriggerTracker::detect
// tests them for overlap after the step instead.
class StepDispatcher : public btCollisionDispatcher {
 public:
  explicit StepDispatcher(btCollisionConfiguration* config);
};
bool is_trigger_pair(const btBroadphasePair& pair);

struct PhysicsImpl {
  explicit PhysicsImpl(World& w);
  ~PhysicsImpl();

  World& world;
  PairFilter filter;  // declared before the Bullet world, which keeps a pointer to it
  btDefaultCollisionConfiguration config;
  StepDispatcher dispatcher;
  btDbvtBroadphase broadphase;
  btSequentialImpulseConstraintSolver solver;
  StepWorld dynamics;
  TriggerTracker triggers;

  std::vector<ColliderState*> lone;  // colliders with an object of their own
  std::vector<ColliderState*> colliders;
  std::vector<BodyState*> bodies;
  std::vector<WheelState*> wheels;
  std::vector<JointState*> joints;
  bool pending = false;                // something waits to be attached
  int move_sink = -1;                  // where the world reports moved colliders
  std::vector<Object*> moved_objects;  // scratch of push()
  std::vector<ColliderState*> moved_lone;

  // registry.cpp: components joining and leaving, and attaching them to bodies.
  void add_collider(ColliderState& c);
  void remove_collider(ColliderState& c);
  void add_body(BodyState& b);
  void remove_body(BodyState& b);
  void add_wheel(WheelState& w);
  void remove_wheel(WheelState& w);
  void add_joint(JointState& j);
  void remove_joint(JointState& j);
  void prepare();

  // shapes.cpp
  void build_shape(ColliderState& c, Vec3 scale);
  void rebuild_body(BodyState& b);

  // sync.cpp: the game's changes into Bullet before the step, the results out after it.
  void push(float dt);
  void pull();
  void sync_lone(ColliderState& c);
  void place_lone(ColliderState& c, Vec3 pos, Quat rot);

  // vehicle.cpp
  void drive_vehicles(float dt);

  // joints.cpp
  bool connect(JointState& j);
  void disconnect(JointState& j);

  // Bullet objects in and out of the world.
  void insert(btRigidBody& o, int group);
  void extract(btRigidBody& o);
  void make_lone_object(ColliderState& c);
  void set_lone_group(ColliderState& c);
  void detach(ColliderState& c);
  void attach(ColliderState& c);
  void attach_wheel(WheelState& w);
  void drop_body_links(BodyState& b);
  void mark_subtree_dirty(Object& root);
  void apply_settings(BodyState& b);
  void apply_mass(BodyState& b);
  bool take_mass(BodyState& b);
  void push_body(BodyState& b);
  void pull_body(BodyState& b);
  void report_runaway(BodyState& b, const char* what);
};

// Bullet's pose of a collider standing alone, from its object's node pose.
btTransform lone_transform(const ColliderState& c, Vec3 pos, Quat rot);
RigidBody* live_body_above(const Object& o);
// A fingerprint of an object's ancestors: it changes when the object is reparented.
uintptr_t ancestry(const Object& o);

}  // namespace detail
}  // namespace wh
