// Raycast wheels on Bullet's rigid body. Each fixed step, before Bullet's step, every wheel
// casts its suspension ray, the suspension pushes the body up at the contact, and the tyres
// are solved in sub-steps: the wheel's spin and the body's velocity at the contact are
// brought together by impulses limited by the friction circle, so the tyre either rolls
// (the wheel's surface speed equals the ground speed) or slides at the sliding friction.
#include <cmath>
#include <vector>

#include "platform/core/object.hpp"
#include "platform/physics/collider.hpp"
#include "platform/physics/internal/physics_impl.hpp"
#include "platform/physics/internal/queries.hpp"
#include "platform/physics/rigid_body.hpp"
#include "platform/physics/wheel_collider.hpp"

namespace wh::detail {
namespace {

constexpr int MAX_SUBSTEPS = 100;

// What one wheel needs during the sub-steps; fixed for the step.
struct Tyre {
  WheelState* w = nullptr;
  const WheelCollider* wc = nullptr;
  bool grounded = false;
  float load = 0;     // newtons
  float inertia = 1;  // kg m^2
  btVector3 rel;      // contact (force point) from the body's centre of mass
  btVector3 fwd, side;
  btVector3 ground_vel{0, 0, 0};
  btRigidBody* ground = nullptr;  // a dynamic body driven on
  btVector3 ground_rel{0, 0, 0};
  btVector3 lift{0, 0, 0};  // the suspension's impulse of this step
  // Body response to a unit impulse along fwd and side: velocity, spin, and the speed
  // change at the contact along the same direction.
  btVector3 lin_f, lin_s, ang_f, ang_s;
  float k_f = 0, k_s = 0;
};

void response(const btRigidBody& body, const btVector3& rel, const btVector3& dir, btVector3& lin,
              btVector3& ang, float& k) {
  const btVector3 j = dir * body.getLinearFactor();
  lin = j * body.getInvMass();
  ang = (body.getInvInertiaTensorWorld() * rel.cross(j)) * body.getAngularFactor();
  k = dir.dot(lin + ang.cross(rel));
}

void lose_ground(WheelState& w, const WheelCollider& wc) {
  w.grounded = false;
  w.length = wc.suspensionDistance;
  w.force = 0;
  w.ground = {};
  w.forward_slip = w.sideways_slip = 0;
}

// The suspension ray and force of one wheel; fills `t` for the tyre sub-steps.
void cast(PhysicsImpl& p, BodyState& b, WheelState& w, float dt, float sprung, Tyre& t) {
  const WheelCollider& wc = *w.wheel;
  btRigidBody& body = *b.object;
  const Node& n = wc.node();
  const Vec3 top = n.transform_point(wc.center);
  const Vec3 up = glm::normalize(n.rotation() * math::UP);
  const float reach = wc.suspensionDistance + wc.radius;
  t.w = &w;
  t.wc = &wc;
  t.inertia = std::max(0.5f * wc.mass * wc.radius * wc.radius, 1e-4f);
  const GroundHit g = cast_solid_ray(p, to_bt(top), to_bt(top - up * reach), &body);
  if (!g.hit) {
    lose_ground(w, wc);
    return;
  }
  w.length = std::clamp(g.fraction * reach - wc.radius, 0.0f, wc.suspensionDistance);
  w.grounded = true;
  w.point = g.point;
  w.normal = g.normal;
  w.ground = g.collider ? g.collider->id() : SlotId{};

  const btVector3 com = body.getCenterOfMassPosition();
  t.rel = to_bt(g.point + up * wc.forceAppPointDistance) - com;
  if (btRigidBody* other = const_cast<btRigidBody*>(btRigidBody::upcast(g.object))) {
    t.ground_rel = to_bt(g.point) - other->getCenterOfMassPosition();
    t.ground_vel = other->getVelocityInLocalPoint(t.ground_rel);
    if (!other->isStaticOrKinematicObject()) t.ground = other;
  }
  // Spring and damper about the rest point, plus the wheel's share of the weight, so the
  // body rests with the suspension at its target position.
  const float compression = wc.suspensionDistance - w.length;
  const float rest = wc.suspensionSpring.targetPosition * wc.suspensionDistance;
  const btVector3 up_bt = to_bt(up);
  const float closing = -(body.getVelocityInLocalPoint(t.rel) - t.ground_vel).dot(up_bt);
  const float g_len = p.dynamics.getGravity().length();
  const float upright =
      g_len > 0 ? std::max(0.0f, -up_bt.dot(p.dynamics.getGravity()) / g_len) : 0.0f;
  float force = sprung * g_len * upright + wc.suspensionSpring.spring * (compression - rest) +
                wc.suspensionSpring.damper * closing;
  force = std::max(force, 0.0f);
  w.force = force;
  t.load = force;
  t.grounded = true;
  // The ground pushes back along its normal. Pushing along the (tilted) suspension axis
  // would leave a sideways part that the free-rolling tyres do not hold: a parked car
  // would creep on flat ground.
  t.lift = to_bt(g.normal) * (force * dt);

  const Quat steer = glm::angleAxis(wc.steerAngle * math::DEG2RAD, math::UP);
  const Vec3 heading = n.rotation() * (steer * math::FORWARD);
  Vec3 fwd = heading - g.normal * glm::dot(heading, g.normal);
  fwd = glm::dot(fwd, fwd) > 1e-12f ? glm::normalize(fwd) : heading;
  t.fwd = to_bt(fwd);
  t.side = to_bt(glm::normalize(glm::cross(g.normal, fwd)));
  w.forward = fwd;
  w.sideways = to_vec(t.side);
  response(body, t.rel, t.fwd, t.lin_f, t.ang_f, t.k_f);
  response(body, t.rel, t.side, t.lin_s, t.ang_s, t.k_s);
}

float friction(const WheelFrictionCurve& c, bool sliding) {
  return std::max(0.0f, (sliding ? c.asymptoteValue : c.extremumValue) * c.stiffness);
}

// What the sub-steps of one tyre need, worked out once per step.
struct Grip {
  float omega = 0;
  float spin = 0;
  float drive = 0;    // spin change per sub-step from the motor
  float damping = 0;  // fraction of spin lost per sub-step
  float brake = 0;    // largest spin change per sub-step from the brake
  float radius = 0;
  float r_over_i = 0;  // spin change per unit of tyre impulse: radius over inertia
  float inv_kf = 0, inv_ks = 0;
  float inv_lim_f = 0, inv_lim_s = 0;  // one over the impulse the tyre holds, per direction
  float slide_f = 1, slide_s = 1;      // sliding over holding friction
  float vf = 0, vs = 0;
  bool rolling = false;  // on the ground with a load
};

Grip prepare_grip(const Tyre& t, float h) {
  const WheelCollider& wc = *t.wc;
  Grip g;
  g.omega = t.w->omega;
  g.drive = wc.motorTorque * h / t.inertia;
  g.damping = std::min(wc.wheelDampingRate * h / t.inertia, 1.0f);
  g.brake = std::max(wc.brakeTorque, 0.0f) * h / t.inertia;
  g.radius = wc.radius;
  g.r_over_i = wc.radius / t.inertia;
  g.rolling = t.grounded && t.load > 0;
  if (!g.rolling) return g;
  // Rolling resistance works like a light brake: it slows the spin, never reverses it.
  g.brake += std::max(wc.rollingResistance, 0.0f) * t.load * wc.radius * h / t.inertia;
  g.inv_kf = 1.0f / (t.k_f + wc.radius * wc.radius / t.inertia);
  g.inv_ks = t.k_s > 0 ? 1.0f / t.k_s : 0.0f;
  const float hold_f = friction(wc.forwardFriction, false),
              hold_s = friction(wc.sidewaysFriction, false);
  g.inv_lim_f = 1.0f / std::max(hold_f * t.load * h, 1e-9f);
  g.inv_lim_s = 1.0f / std::max(hold_s * t.load * h, 1e-9f);
  g.slide_f = hold_f > 0 ? friction(wc.forwardFriction, true) / hold_f : 0.0f;
  g.slide_s = hold_s > 0 ? friction(wc.sidewaysFriction, true) / hold_s : 0.0f;
  return g;
}

// One tyre for one sub-step: drive, brake, grip. The brake (and the rolling resistance)
// act before the grip, so a torque weaker than them never reaches the ground.
void solve(const Tyre& t, Grip& g, btVector3& v, btVector3& spin) {
  g.omega += g.drive - g.omega * g.damping;
  g.omega = std::abs(g.omega) <= g.brake ? 0.0f : g.omega - std::copysign(g.brake, g.omega);
  if (g.rolling) {
    const btVector3 vp = v + spin.cross(t.rel) - t.ground_vel;
    g.vf = vp.dot(t.fwd);
    g.vs = vp.dot(t.side);
    float jf = -(g.vf - g.omega * g.radius) * g.inv_kf;
    float js = -g.vs * g.inv_ks;
    const float uf = jf * g.inv_lim_f, us = js * g.inv_lim_s;
    const float need = uf * uf + us * us;
    if (need > 1) {
      // Beyond the grip the tyre slides: sliding friction along the wanted direction.
      const float scale = 1.0f / std::sqrt(need);
      jf *= g.slide_f * scale;
      js *= g.slide_s * scale;
    }
    v += t.lin_f * jf + t.lin_s * js;
    spin += t.ang_f * jf + t.ang_s * js;
    g.omega -= jf * g.r_over_i;
    if (t.ground) t.ground->applyImpulse(-(t.fwd * jf + t.side * js), t.ground_rel);
  }
  g.spin += g.omega;
}

void finish_grip(const Grip& g, float h, WheelState& w) {
  w.omega = std::isfinite(g.omega) ? g.omega : 0.0f;
  w.spin = std::fmod(w.spin + g.spin * h, 2 * math::PI);
  if (g.rolling) {
    w.forward_slip = g.vf - g.omega * g.radius;
    w.sideways_slip = g.vs;
  }
}

void publish(WheelState& w, float sprung) {
  WheelCollider& wc = *w.wheel;
  wc.rpm = w.omega * 60.0f / (2 * math::PI);
  wc.isGrounded = w.grounded;
  wc.sprungMass = sprung;
}

// Wheels turning slower than this (radians per second) count as standing.
constexpr float STILL_SPIN = 0.5f;

// Whether the wheel's motor overcomes its brake and rolling resistance (at the last
// step's load): a trailer's small rolling torque does not keep a parked rig awake.
bool turns(const WheelState& w) {
  const WheelCollider& wc = *w.wheel;
  const float hold =
      std::max(wc.brakeTorque, 0.0f) +
      (w.grounded ? std::max(wc.rollingResistance, 0.0f) * w.force * wc.radius : 0.0f);
  return std::abs(wc.motorTorque) > hold;
}

void drive(PhysicsImpl& p, BodyState& b, float dt, std::vector<Tyre>& tyres) {
  btRigidBody& body = *b.object;
  bool driven = false;
  bool spinning = false;
  for (WheelState* w : b.wheels) {
    driven = driven || turns(*w);
    spinning = spinning || std::abs(w->omega) > STILL_SPIN;
  }
  if (!body.isActive()) {
    if (!driven) {
      // Parked and asleep: the wheels stand with the body. A spin left over from
      // before would otherwise read as wheel spin for good.
      for (WheelState* w : b.wheels) {
        w->omega = 0;
        publish(*w, b.kinematic ? 0.0f : b.mass / float(b.wheels.size()));
      }
      return;
    }
    body.activate(true);
  } else if (driven || spinning) {
    // A driven or spinning wheel is motion even when the body is held still (against
    // a wall): the body does not fall asleep under it.
    body.activate();
  }
  const float sprung = b.kinematic ? 0.0f : b.mass / float(b.wheels.size());
  tyres.assign(b.wheels.size(), Tyre{});
  for (size_t i = 0; i < b.wheels.size(); ++i) cast(p, b, *b.wheels[i], dt, sprung, tyres[i]);
  // All springs see the same body motion: apply them together, after they are all known.
  if (!b.kinematic)
    for (Tyre& t : tyres) {
      if (t.lift.isZero()) continue;
      body.applyImpulse(t.lift, t.rel);
      if (t.ground) t.ground->applyImpulse(-t.lift, t.ground_rel);
    }

  if (b.kinematic) {
    // Carried, not driven: the wheels roll with the ground they touch.
    for (Tyre& t : tyres) {
      WheelState& w = *t.w;
      if (t.grounded) {
        const btVector3 vp = body.getVelocityInLocalPoint(t.rel) - t.ground_vel;
        w.omega = vp.dot(t.fwd) / std::max(t.wc->radius, 1e-4f);
      }
      w.spin = std::fmod(w.spin + w.omega * dt, 2 * math::PI);
      publish(w, sprung);
    }
    return;
  }
  const float speed = body.getLinearVelocity().length();
  int steps = speed < b.substep_threshold ? b.steps_below : b.steps_above;
  steps = std::clamp(steps, 1, MAX_SUBSTEPS);
  const float h = dt / float(steps);
  btVector3 v = body.getLinearVelocity();
  btVector3 spin = body.getAngularVelocity();
  thread_local std::vector<Grip> grips;
  grips.clear();
  for (const Tyre& t : tyres) grips.push_back(prepare_grip(t, h));
  for (int s = 0; s < steps; ++s)
    for (size_t i = 0; i < tyres.size(); ++i) solve(tyres[i], grips[i], v, spin);
  body.setLinearVelocity(v);
  body.setAngularVelocity(spin);
  for (size_t i = 0; i < tyres.size(); ++i) {
    finish_grip(grips[i], h, *tyres[i].w);
    publish(*tyres[i].w, sprung);
  }
}

}  // namespace

void PhysicsImpl::drive_vehicles(float dt) {
  static thread_local std::vector<Tyre> tyres;
  for (BodyState* b : bodies)
    if (b->in_world && !b->wheels.empty()) drive(*this, *b, dt, tyres);
}

}  // namespace wh::detail
