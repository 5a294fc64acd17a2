#include "platform/render/primitive_mesh.hpp"

#include <cmath>

namespace wh {
namespace {

constexpr int ROUND_SEGMENTS = 16;  // around the y axis
constexpr int SPHERE_RINGS = 10;    // pole to pole

void add_vertex(PrimitiveMesh& m, Vec3 p, Vec3 n) {
  m.vertices.push_back({p, n});
}

// Two triangles a-b-c, a-c-d of a quad whose corners run so that
// cross(b - a, c - b) points outward.
void add_quad(PrimitiveMesh& m, uint16_t a, uint16_t b, uint16_t c, uint16_t d) {
  m.indices.insert(m.indices.end(), {a, b, c, a, c, d});
}

uint16_t next_index(const PrimitiveMesh& m) {
  return uint16_t(m.vertices.size());
}

// One flat face with outward normal n and edges u, v (cross(u, v) == n).
void add_face(PrimitiveMesh& m, Vec3 centre, Vec3 u, Vec3 v) {
  const Vec3 n = glm::normalize(glm::cross(u, v));
  const uint16_t i = next_index(m);
  add_vertex(m, centre - u * 0.5f - v * 0.5f, n);
  add_vertex(m, centre + u * 0.5f - v * 0.5f, n);
  add_vertex(m, centre + u * 0.5f + v * 0.5f, n);
  add_vertex(m, centre - u * 0.5f + v * 0.5f, n);
  add_quad(m, i, uint16_t(i + 1), uint16_t(i + 2), uint16_t(i + 3));
}

PrimitiveMesh make_box() {
  PrimitiveMesh m;
  const Vec3 x{1, 0, 0}, y{0, 1, 0}, z{0, 0, 1};
  add_face(m, x * 0.5f, y, z);
  add_face(m, -x * 0.5f, z, y);
  add_face(m, y * 0.5f, z, x);
  add_face(m, -y * 0.5f, x, z);
  add_face(m, z * 0.5f, x, y);
  add_face(m, -z * 0.5f, y, x);
  return m;
}

Vec3 around(int segment, float radius, float y) {
  const float a = 2.0f * math::PI * float(segment) / float(ROUND_SEGMENTS);
  return {std::cos(a) * radius, y, std::sin(a) * radius};
}

// Rings of a surface of revolution: each ring is (radius, y, normal radial
// part, normal y); neighbouring rings are joined by quads.
struct Ring {
  float radius, y, nr, ny;
};

void add_rings(PrimitiveMesh& m, const std::vector<Ring>& rings) {
  const uint16_t base = next_index(m);
  for (const Ring& r : rings)
    for (int s = 0; s <= ROUND_SEGMENTS; ++s) {
      const Vec3 dir = around(s, 1.0f, 0.0f);
      add_vertex(m, dir * r.radius + Vec3(0, r.y, 0),
                 glm::normalize(dir * r.nr + Vec3(0, r.ny, 0)));
    }
  const int stride = ROUND_SEGMENTS + 1;
  for (size_t r = 0; r + 1 < rings.size(); ++r)
    for (int s = 0; s < ROUND_SEGMENTS; ++s) {
      const auto at = [&](size_t ring, int seg) {
        return uint16_t(base + int(ring) * stride + seg);
      };
      // Rings run from the top down; angle grows from +x towards +z.
      add_quad(m, at(r, s), at(r, s + 1), at(r + 1, s + 1), at(r + 1, s));
    }
}

void add_disc(PrimitiveMesh& m, float y, float radius, bool up) {
  const uint16_t centre = next_index(m);
  const Vec3 n{0, up ? 1.0f : -1.0f, 0};
  add_vertex(m, {0, y, 0}, n);
  for (int s = 0; s <= ROUND_SEGMENTS; ++s) add_vertex(m, around(s, radius, y), n);
  for (int s = 0; s < ROUND_SEGMENTS; ++s) {
    const uint16_t a = uint16_t(centre + 1 + s), b = uint16_t(centre + 2 + s);
    if (up)
      m.indices.insert(m.indices.end(), {centre, b, a});
    else
      m.indices.insert(m.indices.end(), {centre, a, b});
  }
}

void add_hemisphere_rings(std::vector<Ring>& rings, float centre_y, bool top) {
  const int half = SPHERE_RINGS / 2;
  for (int i = 0; i <= half; ++i) {
    const float t = float(top ? i : half + i) / float(SPHERE_RINGS);  // 0 at the top pole
    const float polar = t * math::PI;
    const float r = std::sin(polar), y = std::cos(polar);
    rings.push_back({r * 0.5f, centre_y + y * 0.5f, r, y});
  }
}

PrimitiveMesh make_sphere() {
  PrimitiveMesh m;
  std::vector<Ring> rings;
  for (int i = 0; i <= SPHERE_RINGS; ++i) {
    const float polar = math::PI * float(i) / float(SPHERE_RINGS);
    const float r = std::sin(polar), y = std::cos(polar);
    rings.push_back({r * 0.5f, y * 0.5f, r, y});
  }
  add_rings(m, rings);
  return m;
}

PrimitiveMesh make_capsule() {
  PrimitiveMesh m;
  std::vector<Ring> rings;
  add_hemisphere_rings(rings, 0.5f, true);
  add_hemisphere_rings(rings, -0.5f, false);
  add_rings(m, rings);
  return m;
}

PrimitiveMesh make_cylinder() {
  PrimitiveMesh m;
  add_rings(m, {{0.5f, 0.5f, 1, 0}, {0.5f, -0.5f, 1, 0}});
  add_disc(m, 0.5f, 0.5f, true);
  add_disc(m, -0.5f, 0.5f, false);
  return m;
}

PrimitiveMesh make_cone() {
  PrimitiveMesh m;
  // The side's normal leans up by the slope: radius 0.5 over height 1.
  const float nr = 1.0f, ny = 0.5f;
  add_rings(m, {{0.0f, 0.5f, nr, ny}, {0.5f, -0.5f, nr, ny}});
  add_disc(m, -0.5f, 0.5f, false);
  return m;
}

PrimitiveMesh make_plane() {
  PrimitiveMesh m;
  add_face(m, Vec3(0), Vec3(0, 0, 1), Vec3(1, 0, 0));
  return m;
}

}  // namespace

PrimitiveMesh make_primitive_mesh(PrimitiveShape shape) {
  switch (shape) {
    case PrimitiveShape::Box:
      return make_box();
    case PrimitiveShape::Sphere:
      return make_sphere();
    case PrimitiveShape::Cylinder:
      return make_cylinder();
    case PrimitiveShape::Capsule:
      return make_capsule();
    case PrimitiveShape::Plane:
      return make_plane();
    case PrimitiveShape::Cone:
      return make_cone();
  }
  return make_box();
}

}  // namespace wh
