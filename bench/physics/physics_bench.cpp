// One fixed step of a busy world through our physics layer (`physics_step_world`), against
// Bullet's own stepSimulation of the same bodies made straight on Bullet, with Bullet's
// raycast vehicle for the vehicles (`physics_step_bullet_only`). The same pair on the game's
// own World template, nested as the content nests it, with the same dynamic set on its
// open ground (`physics_step_static_world`, `physics_step_static_world_bullet_only`), and
// with nine more copies of that world far away (`..._x10`).
#include <benchmark/benchmark.h>
#include <btBulletDynamicsCommon.h>

#include <BulletDynamics/Vehicle/btRaycastVehicle.h>

#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "bench_layout.hpp"
#include "platform/core/log.hpp"
#include "platform/core/world.hpp"
#include "platform/physics/box_collider.hpp"
#include "platform/physics/character_controller.hpp"
#include "platform/physics/physics.hpp"
#include "platform/physics/rigid_body.hpp"
#include "platform/physics/wheel_collider.hpp"
#include "platform/render/mesh_renderer.hpp"

namespace wh::bench {
namespace {

// World::step and Bullet's stepSimulation are both given this same interval, so a timed iteration
// advances either side by one equal step.
constexpr float DT = Clock::FIXED_DELTA;
// Untimed: 100 steps of 0.02 s are 2 s of simulated time, so the first contacts and the vehicles'
// start from rest fall outside the measurement.
constexpr int WARM_UP_STEPS = 100;

// ---- through our layer -----------------------------------------------------

Object* add_box(World& w, const Box& b, bool trigger = false) {
  // Takes over position and size but not b.rot, which the layouts passed here leave at identity.
  Object* o = w.create_object("Box");
  o->node().set_position(b.pos);
  auto* c = o->add_component<BoxCollider>();
  // Full edge lengths, not half extents: the ground, 1 high and centred at y = -0.5, has its top
  // at y = 0.
  c->size = b.size;
  c->isTrigger = trigger;
  return o;
}

// Builds one car: the rigid body and chassis box on the root, a wheel collider on each of four
// child objects. The torque and steering set here are not touched again, so the car keeps circling
// without a driver script.
void add_vehicle(World& w, Vec3 at) {
  Object* car = w.create_object("Car");
  car->node().set_position(at);
  auto* rb = car->add_component<RigidBody>();
  rb->mass = VEHICLE_MASS;
  rb->drag = VEHICLE_DRAG;
  auto* chassis = car->add_component<BoxCollider>();
  chassis->size = CHASSIS;
  // The box is 0.6 high, so lifting its centre by 0.3 puts its underside level with the body
  // origin, where the wheels are attached.
  chassis->center = Vec3(0, CHASSIS_LIFT, 0);
  for (int i = 0; i < 4; ++i) {
    // The wheel has to be a child of the car: WHEELS holds offsets from the car's origin, set as
    // local positions below.
    Object* o = w.create_object("Wheel", car);
    o->node().set_local_position(WHEELS[i]);
    auto* wc = o->add_component<WheelCollider>();
    wc->radius = WHEEL_RADIUS;
    wc->suspensionDistance = SUSPENSION;
    wc->motorTorque = MOTOR_TORQUE;
    // Entries 0 and 1 of WHEELS have z = +1.3, the front axle; the rear pair stays straight while
    // all four wheels drive.
    wc->steerAngle = i < 2 ? STEER : 0;
    // As the game's drive controller configures its wheels.
    wc->ConfigureVehicleSubsteps(5, 20, 20);
  }
}

// Declared ahead because make_world calls it before its definition.
void add_layout(World& w, const Layout& l);

// Everything in this world is made in code, so its content directory need not exist.
std::unique_ptr<World> make_world(const Layout& l) {
  auto w = std::make_unique<World>(WorldConfig{"/nonexistent", "/tmp", 1, true});
  add_layout(*w, l);
  return w;
}

// Fills a world that may already hold scenery: make_world passes an empty one, make_static_world
// one with the template in it. Masses and sizes here must match those in BulletOnly's constructor,
// or the two sides no longer time the same load.
void add_layout(World& world, const Layout& l) {
  World* w = &world;
  for (const Box& b : l.statics) add_box(*w, b);
  for (const Box& b : l.dynamics) add_box(*w, b)->add_component<RigidBody>()->mass = 5;
  for (Vec3 v : l.vehicles) add_vehicle(*w, v);
  for (Vec3 p : l.characters) {
    Object* o = w->create_object("Walker");
    o->node().set_position(p);
    auto* cc = o->add_component<CharacterController>();
    cc->radius = 0.4f;
    cc->center = Vec3(0, 1, 0);
  }
  for (const Box& b : l.triggers) add_box(*w, b, true);
}

// The counters are read once after the timed loop, so they describe the state after the last step,
// not an average. They show whether both sides did comparable work: cars moving, bodies awake,
// wheels on the ground.
void physics_step_world(benchmark::State& state) {
  Log::set_stderr(false);
  std::unique_ptr<World> w = make_world(make_layout());
  for (int i = 0; i < WARM_UP_STEPS; ++i) w->step(DT);
  for (auto _ : state) w->step(DT);  // exactly one fixed step per frame of 0.02 s
  state.counters["trigger_overlaps"] = double(w->system<Physics>().trigger_overlap_count());
  double speed = 0, awake = 0, grounded = 0;
  for (Object* r : w->roots()) {
    RigidBody* rb = r->get_component<RigidBody>();
    if (!rb) continue;
    // Counted before the name check, so crates and cars both enter: at most 50 + 20 = 70.
    awake += rb->IsSleeping() ? 0 : 1;
    if (r->name() != "Car") continue;
    // Adds up to the mean over the cars; the 20 is the number of vehicles in make_layout and has
    // to change with it.
    speed += glm::length(rb->velocity) / double(20);
    std::vector<WheelCollider*> wheels;
    r->get_components_in_children(wheels);
    for (WheelCollider* wc : wheels) grounded += wc->isGrounded ? 1 : 0;
  }
  state.counters["vehicle_speed"] = speed;
  state.counters["awake_bodies"] = awake;
  state.counters["grounded_wheels"] = grounded;
}
BENCHMARK(physics_step_world)->Unit(benchmark::kMicrosecond);

// 30 character moves of one frame, the other half of a character's cost.
void physics_character_moves(benchmark::State& state) {
  // The world is not stepped inside the timed loop, so the time is that of the Move calls alone,
  // against bodies that stand still.
  Log::set_stderr(false);
  std::unique_ptr<World> w = make_world(make_layout());
  for (int i = 0; i < WARM_UP_STEPS; ++i) w->step(DT);
  std::vector<CharacterController*> walkers;
  w->find_component<CharacterController>();
  for (Object* r : w->roots())
    if (auto* cc = r->get_component<CharacterController>()) walkers.push_back(cc);
  float t = 0;
  for (auto _ : state) {
    t += DT;
    // A step of 0.05 m in 0.02 s is 2.5 m/s, and the heading turns by 1 radian per simulated
    // second, so each walker is steered round a circle of 2.5 m radius. The -0.04 presses it down
    // on the ground in every move.
    const Vec3 step(std::sin(t) * 0.05f, -0.04f, std::cos(t) * 0.05f);
    for (CharacterController* cc : walkers) cc->Move(step);
  }
  state.counters["walkers"] = double(walkers.size());
}
BENCHMARK(physics_character_moves)->Unit(benchmark::kMicrosecond);

// ---- straight on Bullet ----------------------------------------------------

struct BulletOnly {
  // The order of these members matters: the dispatcher takes the address of config, the world
  // those of the four above it, and the raycaster that of the world. Each must be constructed
  // before its user and outlive it.
  btDefaultCollisionConfiguration config;
  btCollisionDispatcher dispatcher{&config};
  btDbvtBroadphase broadphase;
  btSequentialImpulseConstraintSolver solver;
  btDiscreteDynamicsWorld world{&dispatcher, &broadphase, &solver, &config};
  btDefaultVehicleRaycaster raycaster{&world};
  // Bullet keeps plain pointers to shapes, bodies and vehicles, so these vectors own them. They
  // may grow freely: a reallocation moves the unique_ptrs, not the objects the world points to.
  std::vector<std::unique_ptr<btCollisionShape>> shapes;
  std::vector<std::unique_ptr<btRigidBody>> bodies;
  std::vector<std::unique_ptr<btRaycastVehicle>> vehicles;
  btRaycastVehicle::btVehicleTuning tuning;

  explicit BulletOnly(const Layout& l) {
    // Set explicitly because Bullet's own default is -10.
    world.setGravity(btVector3(0, -9.81f, 0));
    // Bullet's vehicle tuning is per kilogram of chassis: the same spring (35000 N/m),
    // damper (4500 N s/m) and grip (1) as our wheels' defaults.
    tuning.m_suspensionStiffness = 35000 / VEHICLE_MASS;
    // 4500 / 1200 = 3.75; Bullet multiplies the suspension force by the chassis mass again.
    tuning.m_suspensionCompression = 4500 / VEHICLE_MASS;
    tuning.m_suspensionDamping = 4500 / VEHICLE_MASS;
    tuning.m_frictionSlip = 1;
    // In centimetres: 0.3 m becomes 30.
    tuning.m_maxSuspensionTravelCm = SUSPENSION * 100;
    tuning.m_maxSuspensionForce = 20000;
    // Mass 0 makes a body static. The rotation matters for boxes read from the World template,
    // which may be turned.
    for (const Box& b : l.statics) add(box(b.size), b.pos, 0, 0, b.rot);
    for (const Box& b : l.dynamics) add(box(b.size), b.pos, 5, 0);
    for (Vec3 v : l.vehicles) add_vehicle(v);
    for (Vec3 p : l.characters) {
      // The 1.2 is the cylinder between the two caps: 1.2 + 2 * 0.4 gives a capsule 2 m tall, so
      // lifting its centre by 1 puts its foot at the character's position.
      shapes.push_back(std::make_unique<btCapsuleShape>(0.4f, 1.2f));
      btRigidBody* c = add(shapes.back().get(), p + Vec3(0, 1, 0), 0, 0);
      // Mass 0 has already marked the body static; that flag is cleared so that it counts as
      // kinematic instead.
      c->setCollisionFlags((c->getCollisionFlags() & ~btCollisionObject::CF_STATIC_OBJECT) |
                           btCollisionObject::CF_KINEMATIC_OBJECT);
    }
    // Without contact response the overlaps are still detected, but nothing is pushed away, which
    // is how a trigger behaves.
    for (const Box& b : l.triggers)
      add(box(b.size), b.pos, 0, btCollisionObject::CF_NO_CONTACT_RESPONSE);
  }

  btCollisionShape* box(Vec3 size) {
    // Bullet wants half extents: a size of (4, 2, 4) becomes (2, 1, 2).
    shapes.push_back(std::make_unique<btBoxShape>(btVector3(size.x, size.y, size.z) * 0.5f));
    return shapes.back().get();
  }

  btRigidBody* add(btCollisionShape* shape, Vec3 at, float mass, int flags,
                   Quat rot = Quat(1, 0, 0, 0)) {
    btVector3 inertia(0, 0, 0);
    // Skipped for mass 0, where the inertia stays zero as a static body needs.
    if (mass > 0) shape->calculateLocalInertia(mass, inertia);
    btRigidBody::btRigidBodyConstructionInfo info(mass, nullptr, shape, inertia);
    info.m_startWorldTransform.setOrigin(btVector3(at.x, at.y, at.z));
    // Quat is constructed with w first, btQuaternion takes w last.
    info.m_startWorldTransform.setRotation(btQuaternion(rot.x, rot.y, rot.z, rot.w));
    bodies.push_back(std::make_unique<btRigidBody>(info));
    btRigidBody* b = bodies.back().get();
    // Or-ed in, so the static flag Bullet sets for mass 0 is kept.
    b->setCollisionFlags(b->getCollisionFlags() | flags);
    b->setSleepingThresholds(0.1f, 0.1f);  // as our layer sets them
    world.addRigidBody(b);
    return b;
  }

  void add_vehicle(Vec3 at) {
    // This body's origin is the centre of the chassis box, 0.3 above the origin the layout uses,
    // since the shape itself carries no offset.
    btRigidBody* chassis = add(box(CHASSIS), at + Vec3(0, CHASSIS_LIFT, 0), VEHICLE_MASS, 0);
    // A chassis put to sleep would stop being driven.
    chassis->setActivationState(DISABLE_DEACTIVATION);
    // Our drag of 0.3 per second as Bullet's damping: (1 - d)^dt = 1 / (1 + 0.3 dt).
    chassis->setDamping(1 - std::pow(1 / (1 + VEHICLE_DRAG * DT), 1 / DT), 0.05f);
    auto v = std::make_unique<btRaycastVehicle>(tuning, chassis, &raycaster);
    // x is right, y up and z forward, matching WHEELS, whose front pair lies at positive z.
    v->setCoordinateSystem(0, 1, 2);
    for (int i = 0; i < 4; ++i) {
      // Measured from the raised body origin, so the lift is taken off again: y = 0 - 0.3 = -0.3.
      const btVector3 at_wheel(WHEELS[i].x, WHEELS[i].y - CHASSIS_LIFT, WHEELS[i].z);
      v->addWheel(at_wheel, btVector3(0, -1, 0), btVector3(-1, 0, 0), SUSPENSION, WHEEL_RADIUS,
                  tuning, i < 2);
      // Bullet takes a force at the contact point, not a torque: 300 / 0.35 is about 857 N per
      // wheel. The wheel must have been added before its index is used.
      v->applyEngineForce(MOTOR_TORQUE / WHEEL_RADIUS, i);
    }
    // In radians: 8 degrees are about 0.14. Wheels 0 and 1 are the front pair.
    v->setSteeringValue(STEER * SIMD_RADS_PER_DEG, 0);
    v->setSteeringValue(STEER * SIMD_RADS_PER_DEG, 1);
    // As an action of the world, the vehicle is updated within stepSimulation and so is part of
    // the timed step.
    world.addAction(v.get());
    vehicles.push_back(std::move(v));
  }

  ~BulletOnly() {
    // Members are destroyed in reverse order, vehicles and bodies before the world. They are taken
    // out first, or the world would be left with pointers to deleted objects.
    for (auto& v : vehicles) world.removeAction(v.get());
    for (auto& b : bodies) world.removeRigidBody(b.get());
  }
};

void physics_step_bullet_only(benchmark::State& state) {
  auto b = std::make_unique<BulletOnly>(make_layout());
  // With 0 as the maximum of substeps, Bullet takes one step of exactly DT per call, without
  // accumulating or interpolating time.
  for (int i = 0; i < WARM_UP_STEPS; ++i) b->world.stepSimulation(DT, 0);
  for (auto _ : state) b->world.stepSimulation(DT, 0);
  double speed = 0, awake = 0, grounded = 0;
  for (auto& v : b->vehicles) {
    speed += v->getRigidBody()->getLinearVelocity().length() / double(b->vehicles.size());
    for (int i = 0; i < v->getNumWheels(); ++i)
      grounded += v->getWheelInfo(i).m_raycastInfo.m_isInContact ? 1 : 0;
  }
  // Statics, triggers and character capsules have inverse mass 0 and drop out, leaving crates and
  // chassis as in physics_step_world. The 20 chassis cannot sleep, so the count is at least 20.
  for (auto& body : b->bodies) awake += body->getInvMass() > 0 && body->isActive() ? 1 : 0;
  state.counters["vehicle_speed"] = speed;
  state.counters["awake_bodies"] = awake;
  state.counters["grounded_wheels"] = grounded;
}
BENCHMARK(physics_step_bullet_only)->Unit(benchmark::kMicrosecond);

// ---- the game's static world -------------------------------------------------

std::filesystem::path content_dir() {
  // The environment variable wins over the compiled-in path; one that is set but empty is ignored.
  if (const char* c = std::getenv("WH_CONTENT_DIR"); c && *c) return c;
  return WH_SOURCE_CONTENT;
}

// The dynamic set goes onto open ground of the world; copies of the world stand this far
// apart, out of each other's way.
constexpr Vec3 OPEN_GROUND{-310, 0, 190};
// Along x: copy 0 stays at the origin, beside the dynamic set, and the tenth stands at 45000.
constexpr float COPY_SPACING = 5000;

// Returns null if the template cannot be instantiated; both callers then skip their benchmark.
std::unique_ptr<World> make_static_world(int copies) {
  Log::set_stderr(false);
  // The template's mesh renderers are made, as in the game; nothing draws them here.
  (void)MeshRenderer::static_type();
  auto w = std::make_unique<World>(WorldConfig{content_dir(), "/tmp", 1, true});
  for (int i = 0; i < copies; ++i) {
    Object* o = w->instantiate("World");
    if (!o) return nullptr;
    o->node().set_position(Vec3(COPY_SPACING * float(i), 0, 0));
  }
  // dynamic_set leaves out the layout's own ground and blocks, so the moving bodies rest on the
  // template's scenery.
  add_layout(*w, dynamic_set(OPEN_GROUND));
  return w;
}

// The static boxes of the worlds made above, at their world poses and scaled sizes.
std::vector<Box> static_boxes(World& w) {
  std::vector<Box> out;
  for (Object* r : w.roots()) {
    // The roots made by add_layout are named Box, Car and Walker, so this keeps the dynamic set's
    // boxes out of the statics.
    if (r->name() != "World") continue;
    std::vector<BoxCollider*> boxes;
    r->get_components_in_children(boxes, true);
    for (BoxCollider* b : boxes) {
      const Node& n = b->node();
      const Vec3 s = n.lossy_scale();
      // The collider's centre is scaled, then rotated, then added to the position: a centre of (0,
      // 1, 0) under scale 2 lies 2 from the node along its own up axis. A mirroring scale would
      // make the size negative, hence the abs.
      out.push_back(
          {n.position() + n.rotation() * (b->center * s), glm::abs(b->size * s), n.rotation()});
    }
  }
  return out;
}

void static_world_step(benchmark::State& state, int copies) {
  std::unique_ptr<World> w = make_static_world(copies);
  if (!w) {
    state.SkipWithError("the World template did not load");
    return;
  }
  for (int i = 0; i < WARM_UP_STEPS; ++i) w->step(DT);
  for (auto _ : state) w->step(DT);
  state.counters["static_boxes"] = double(static_boxes(*w).size());
  state.counters["objects"] = double(w->object_count());
}

// Builds the World just to read its boxes, then gives them to Bullet with the same dynamic set.
void static_world_bullet_only(benchmark::State& state, int copies) {
  std::unique_ptr<World> w = make_static_world(copies);
  if (!w) {
    state.SkipWithError("the World template did not load");
    return;
  }
  Layout l = dynamic_set(OPEN_GROUND);
  // Copied by value, so they outlive the world, which is released before Bullet's is built and
  // timed.
  l.statics = static_boxes(*w);
  w.reset();
  auto b = std::make_unique<BulletOnly>(l);
  for (int i = 0; i < WARM_UP_STEPS; ++i) b->world.stepSimulation(DT, 0);
  for (auto _ : state) b->world.stepSimulation(DT, 0);
  // The same counter as in static_world_step, so a differing number of boxes between the two sides
  // would show.
  state.counters["static_boxes"] = double(l.statics.size());
}

void physics_step_static_world(benchmark::State& state) {
  static_world_step(state, 1);
}
void physics_step_static_world_bullet_only(benchmark::State& state) {
  static_world_bullet_only(state, 1);
}
// The nine extra copies carry no moving bodies, so the difference from the single world is the
// cost of idle scenery.
void physics_step_static_world_x10(benchmark::State& state) {
  static_world_step(state, 10);
}
void physics_step_static_world_x10_bullet_only(benchmark::State& state) {
  static_world_bullet_only(state, 10);
}
BENCHMARK(physics_step_static_world)->Unit(benchmark::kMicrosecond);
BENCHMARK(physics_step_static_world_bullet_only)->Unit(benchmark::kMicrosecond);
BENCHMARK(physics_step_static_world_x10)->Unit(benchmark::kMicrosecond);
BENCHMARK(physics_step_static_world_x10_bullet_only)->Unit(benchmark::kMicrosecond);

}  // namespace
}  // namespace wh::bench
