/*
 * Checks a triangle mesh and hands it to the physics code as a shape description that points at
 * the component's own arrays.
 */
#include "platform/physics/mesh_collider.hpp"

#include <fmt/format.h>

#include "platform/core/object.hpp"
#include "platform/physics/internal/physics_impl.hpp"
#include "platform/physics/rigid_body.hpp"

namespace wh {

WH_REGISTER_COMPONENT(MeshCollider)

void MeshCollider::describe(Fields& f) {
  f("isTrigger", isTrigger)("vertices", vertices)("triangles", triangles);
}

std::string MeshCollider::check() const {
  // Zero is divisible by three, so an empty list needs its own test; 7 indices fail because one is
  // left over.
  if (triangles.empty() || triangles.size() % 3 != 0)
    return fmt::format(
        "MeshCollider: triangles must list three vertex indices per triangle "
        "(got {} indices)",
        triangles.size());
  // With 4 vertices, index 3 passes while 4 and -1 are rejected.
  for (int i : triangles)
    if (i < 0 || size_t(i) >= vertices.size())
      return fmt::format("MeshCollider: vertex index {} out of range (there are {} vertices)", i,
                         vertices.size());
  for (Vec3 v : vertices)
    if (!detail::finite(v)) return "MeshCollider: vertices must be finite";
  const RigidBody* rb = object().get_component_in_parent<RigidBody>();
  if (rb && !rb->isKinematic)
    return "MeshCollider: a triangle mesh cannot be part of a dynamic RigidBody (make the body "
           "kinematic or use box, sphere or capsule colliders)";
  return {};
}

void MeshCollider::shape(detail::ShapeSpec& out) const {
  out = {};
  out.kind = detail::ShapeSpec::MESH;
  // The spec borrows these vectors instead of copying them, so its pointers hold only while this
  // collider lives.
  out.vertices = &vertices;
  out.triangles = &triangles;
}

}  // namespace wh
