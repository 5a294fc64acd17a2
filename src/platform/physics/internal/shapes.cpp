// Bullet shapes of colliders, and the compound of a rigid body with its centre of mass.
#include <algorithm>
#include <cmath>

#include "platform/core/object.hpp"
#include "platform/physics/collider.hpp"
#include "platform/physics/internal/physics_impl.hpp"
#include "platform/physics/rigid_body.hpp"

namespace wh::detail {
namespace {

constexpr float MIN_EXTENT = 1e-4f;  // a collider scaled to nothing keeps a sliver
// Upper limit only; box_shape() lowers it for thin boxes.
constexpr float BOX_MARGIN = 0.04f;

// The margin is a fifth of the smallest half extent, up to the limit. A 1 x 1 x 0.1 box has a
// smallest half extent of 0.05 and gets 0.01; a unit cube would get 0.1 and is held at 0.04.
std::unique_ptr<btCollisionShape> box_shape(ColliderState& c, Vec3 s) {
  const Vec3 half = glm::max(glm::abs(c.spec.size * s) * 0.5f, Vec3(MIN_EXTENT));
  auto box = std::make_unique<btBoxShape>(to_bt(half));
  // Bullet rounds box edges by the margin; small boxes need a smaller one.
  box->setMargin(std::min(BOX_MARGIN, 0.2f * std::min({half.x, half.y, half.z})));
  c.volume = 8 * half.x * half.y * half.z;
  return box;
}

// A sphere cannot be stretched, so the largest axis decides: radius 0.5 under scale (1, 2, 1)
// becomes 1.
std::unique_ptr<btCollisionShape> sphere_shape(ColliderState& c, Vec3 s) {
  const float r = std::max(c.spec.radius * std::max({s.x, s.y, s.z}), MIN_EXTENT);
  c.volume = 4.0f / 3.0f * math::PI * r * r * r;
  return std::make_unique<btSphereShape>(r);
}

// The height in the spec includes both caps, while Bullet wants only the part between them. Height
// 2 with radius 0.5 leaves a cylinder of 1; height 0.5 would leave less than nothing and becomes a
// plain sphere. The radius follows the larger scale of the two axes across.
std::unique_ptr<btCollisionShape> capsule_shape(ColliderState& c, Vec3 s) {
  const int a = std::clamp(c.spec.direction, 0, 2);
  const float across = std::max(s[(a + 1) % 3], s[(a + 2) % 3]);
  const float r = std::max(c.spec.radius * across, MIN_EXTENT);
  const float cylinder = std::max(c.spec.height * s[a] - 2 * r, 0.0f);
  c.volume = math::PI * r * r * cylinder + 4.0f / 3.0f * math::PI * r * r * r;
  if (a == 0) return std::make_unique<btCapsuleShapeX>(r, cylinder);
  if (a == 2) return std::make_unique<btCapsuleShapeZ>(r, cylinder);
  return std::make_unique<btCapsuleShape>(r, cylinder);
}

// Takes the signed scale, unlike the other shapes, because a mirrored mesh differs from the
// original.
std::unique_ptr<btCollisionShape> mesh_shape(ColliderState& c, Vec3 scale) {
  c.volume = 0;
  c.mesh_vertices.clear();
  c.mesh_indices.clear();
  if (c.spec.vertices)
    for (Vec3 v : *c.spec.vertices) c.mesh_vertices.push_back(to_bt(v * scale));
  if (c.spec.triangles) c.mesh_indices = *c.spec.triangles;
  // A mesh without triangles (refused in scene files) becomes a tiny box.
  if (c.mesh_indices.size() < 3 || c.mesh_vertices.empty())
    return std::make_unique<btBoxShape>(btVector3(MIN_EXTENT, MIN_EXTENT, MIN_EXTENT));
  // Bullet copies neither array: it reads c.mesh_vertices and c.mesh_indices in place, so both
  // must stay unchanged while the shape is in use.
  c.mesh = std::make_unique<btTriangleIndexVertexArray>(
      int(c.mesh_indices.size() / 3), c.mesh_indices.data(), int(3 * sizeof(int)),
      int(c.mesh_vertices.size()), c.mesh_vertices.data()->m_floats, int(sizeof(btVector3)));
  return std::make_unique<btBvhTriangleMeshShape>(c.mesh.get(), true);
}

// Undoes a multiplication by scale. An axis scaled to almost nothing gives 0 instead of a huge or
// infinite value.
Vec3 unscale(Vec3 v, Vec3 scale) {
  Vec3 out(0.0f);
  for (int i = 0; i < 3; ++i)
    if (std::abs(scale[i]) > 1e-6f) out[i] = v[i] / scale[i];
  return out;
}

// The sign of w is ignored because q and -q are the same rotation.
bool near_identity(Vec3 p, Quat q) {
  return glm::dot(p, p) < 1e-10f && std::abs(std::abs(q.w) - 1.0f) < 1e-6f;
}

}  // namespace

bool finite(Vec3 v) {
  return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z);
}

bool finite(Quat q) {
  return std::isfinite(q.x) && std::isfinite(q.y) && std::isfinite(q.z) && std::isfinite(q.w);
}

bool finite(const btTransform& t) {
  const btVector3& o = t.getOrigin();
  const btMatrix3x3& m = t.getBasis();
  bool ok = std::isfinite(o.x()) && std::isfinite(o.y()) && std::isfinite(o.z());
  for (int i = 0; i < 3 && ok; ++i)
    ok = std::isfinite(m[i].x()) && std::isfinite(m[i].y()) && std::isfinite(m[i].z());
  return ok;
}

// An upright shape keeps its axes, but its centre still swings around the node with the rotation.
btTransform lone_transform(const ColliderState& c, Vec3 pos, Quat rot) {
  const Quat shape_rot = c.spec.upright ? Quat(1, 0, 0, 0) : rot;
  return make_transform(pos + rot * c.offset, shape_rot);
}

// The old shape must already be out of its body or object, as attach() sees to. The offset uses
// the signed scale and the sizes the absolute one: centre (1, 0, 0) under scale (-2, 1, 1) moves
// to (-2, 0, 0) while the extents stay positive.
void PhysicsImpl::build_shape(ColliderState& c, Vec3 scale) {
  c.collider->shape(c.spec);
  c.scale = scale;
  c.offset = c.spec.center * scale;
  const Vec3 s = glm::abs(scale);
  c.mesh.reset();
  switch (c.spec.kind) {
    case ShapeSpec::BOX:
      c.shape = box_shape(c, s);
      break;
    case ShapeSpec::SPHERE:
      c.shape = sphere_shape(c, s);
      break;
    case ShapeSpec::CAPSULE:
      c.shape = capsule_shape(c, s);
      break;
    case ShapeSpec::MESH:
      c.shape = mesh_shape(c, scale);
      break;
  }
}

// Makes the Bullet body anew from its current parts: their places relative to the node, the centre
// of mass, the shape around that centre, then pose, joints and mass. The btRigidBody itself is
// created once and reused.
void PhysicsImpl::rebuild_body(BodyState& b) {
  RigidBody& rb = *b.rb;
  if (!b.object) {
    btRigidBody::btRigidBodyConstructionInfo info(1, nullptr, &b.empty);
    b.object = std::make_unique<btRigidBody>(info);
    b.object->setUserPointer(&b.proxy);
    b.object->setSleepingThresholds(0.1f, 0.1f);
  }
  if (b.in_world) extract(*b.object);
  b.in_world = false;
  b.shape_dirty = false;

  const Node& n = rb.node();
  const Vec3 body_pos = n.position();
  const Quat body_rot = n.rotation();
  const Quat inverse = glm::conjugate(body_rot);
  float volume = 0;
  Vec3 weighted(0.0f);
  for (ColliderState* part : b.parts) {
    const Node& pn = part->collider->node();
    // Centre of the part's shape in the body's own frame: with an unrotated body at x = 10 and a
    // shape centre at x = 12, this is x = 2.
    part->rel_pos = inverse * (pn.position() + pn.rotation() * part->offset - body_pos);
    part->rel_rot = glm::normalize(inverse * pn.rotation());
    part->seen_pos = pn.position();
    part->seen_rot = pn.rotation();
    part->seen_scale = pn.lossy_scale();
    volume += part->volume;
    weighted += part->rel_pos * part->volume;
  }
  const Vec3 scale = n.lossy_scale();
  // A centre of mass given before the body first simulates, or assigned since, is kept.
  if (b.automatic_com && rb.automaticCenterOfMass && rb.centerOfMass != b.manual_com)
    rb.automaticCenterOfMass = false;
  b.automatic_com = rb.automaticCenterOfMass;
  if (b.automatic_com) {
    // Volume stands in for mass: volume 1 at x = 0 and volume 3 at x = 4 put the centre at 12 / 4
    // = 3. Without volume it falls on the node's origin.
    b.com = volume > 0 ? weighted / volume : Vec3(0.0f);
    // The public value is in the node's unscaled units, while b.com is scaled.
    rb.centerOfMass = unscale(b.com, scale);
  } else {
    b.com = rb.centerOfMass * scale;
  }
  // Remembered so that the next rebuild can tell a value assigned from outside from the one
  // written here.
  b.manual_com = rb.centerOfMass;

  b.compound.reset();
  btCollisionShape* shape = &b.empty;
  // A single part that sits unrotated on the centre of mass needs no compound. Proxy::part()
  // relies on b.compound being null in that case.
  if (b.parts.size() == 1 && near_identity(b.parts[0]->rel_pos - b.com, b.parts[0]->rel_rot)) {
    shape = b.parts[0]->shape.get();
  } else if (!b.parts.empty()) {
    b.compound = std::make_unique<btCompoundShape>(true, int(b.parts.size()));
    for (ColliderState* part : b.parts)
      b.compound->addChildShape(make_transform(part->rel_pos - b.com, part->rel_rot),
                                part->shape.get());
    shape = b.compound.get();
  }
  b.object->setCollisionShape(shape);

  b.proxy = Proxy{};
  b.proxy.body = &b;
  b.proxy.owner = &rb.object();
  b.proxy.rigid = &rb;
  // Bullet places a body by its centre of mass, not by the node's origin, so the centre is turned
  // into world space and added.
  const btTransform t = make_transform(body_pos + body_rot * b.com, body_rot);
  b.object->setWorldTransform(t);
  b.object->setInterpolationWorldTransform(t);
  b.last_good = t;
  b.seen_pos = body_pos;
  b.seen_rot = body_rot;
  b.seen_scale = scale;
  // The constraint frames sit in the old centre-of-mass frame: remake the joints.
  std::vector<JointState*> links = b.joints;
  // The links are dropped here and made again by prepare(), which pending makes sure will run even
  // when this rebuild came from detach().
  for (JointState* j : links) disconnect(*j);
  if (!links.empty()) pending = true;
  b.kinematic = rb.isKinematic;
  take_mass(b);
  apply_mass(b);
  apply_settings(b);
  b.object->activate(true);
}

}  // namespace wh::detail
