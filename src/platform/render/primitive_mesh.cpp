#include "platform/render/primitive_mesh.hpp"

#include <cmath>

namespace wh {
namespace {

// Segments around the y axis and rings from pole to pole.
struct Tessellation {
  int segments;
  int rings;
};
constexpr Tessellation FINE{16, 10}, COARSE{8, 6};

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

Vec3 around(const Tessellation& t, int segment, float radius, float y) {
  const float a = 2.0f * math::PI * float(segment) / float(t.segments);
  return {std::cos(a) * radius, y, std::sin(a) * radius};
}

// Rings of a surface of revolution: each ring is (radius, y, normal radial
// part, normal y); neighbouring rings are joined by quads.
struct Ring {
  float radius, y, nr, ny;
};

void add_rings(PrimitiveMesh& m, const Tessellation& t, const std::vector<Ring>& rings) {
  const uint16_t base = next_index(m);
  for (const Ring& r : rings)
    for (int s = 0; s <= t.segments; ++s) {
      const Vec3 dir = around(t, s, 1.0f, 0.0f);
      add_vertex(m, dir * r.radius + Vec3(0, r.y, 0),
                 glm::normalize(dir * r.nr + Vec3(0, r.ny, 0)));
    }
  const int stride = t.segments + 1;
  const auto at = [&](size_t ring, int seg) { return uint16_t(base + int(ring) * stride + seg); };
  // Rings run from the top down; the angle grows from +x towards +z.
  for (size_t r = 0; r + 1 < rings.size(); ++r)
    for (int s = 0; s < t.segments; ++s)
      add_quad(m, at(r, s), at(r, s + 1), at(r + 1, s + 1), at(r + 1, s));
}

void add_disc(PrimitiveMesh& m, const Tessellation& t, float y, float radius, bool up) {
  const uint16_t centre = next_index(m);
  const Vec3 n{0, up ? 1.0f : -1.0f, 0};
  add_vertex(m, {0, y, 0}, n);
  for (int s = 0; s <= t.segments; ++s) add_vertex(m, around(t, s, radius, y), n);
  for (int s = 0; s < t.segments; ++s) {
    const uint16_t a = uint16_t(centre + 1 + s), b = uint16_t(centre + 2 + s);
    if (up)
      m.indices.insert(m.indices.end(), {centre, b, a});
    else
      m.indices.insert(m.indices.end(), {centre, a, b});
  }
}

// Rings of a sphere of diameter 1 around centre_y, from polar angle `from`
// to `to` (in rings; 0 is the top pole).
void add_sphere_rings(std::vector<Ring>& rings, const Tessellation& t, float centre_y, int from,
                      int to) {
  for (int i = from; i <= to; ++i) {
    const float polar = math::PI * float(i) / float(t.rings);
    const float r = std::sin(polar), y = std::cos(polar);
    rings.push_back({r * 0.5f, centre_y + y * 0.5f, r, y});
  }
}

PrimitiveMesh make_sphere(const Tessellation& t) {
  PrimitiveMesh m;
  std::vector<Ring> rings;
  add_sphere_rings(rings, t, 0.0f, 0, t.rings);
  add_rings(m, t, rings);
  return m;
}

PrimitiveMesh make_capsule(const Tessellation& t) {
  PrimitiveMesh m;
  std::vector<Ring> rings;
  add_sphere_rings(rings, t, 0.5f, 0, t.rings / 2);
  add_sphere_rings(rings, t, -0.5f, t.rings / 2, t.rings);
  add_rings(m, t, rings);
  return m;
}

PrimitiveMesh make_cylinder(const Tessellation& t) {
  PrimitiveMesh m;
  add_rings(m, t, {{0.5f, 0.5f, 1, 0}, {0.5f, -0.5f, 1, 0}});
  add_disc(m, t, 0.5f, 0.5f, true);
  add_disc(m, t, -0.5f, 0.5f, false);
  return m;
}

PrimitiveMesh make_cone(const Tessellation& t) {
  PrimitiveMesh m;
  // The side's normal leans up by the slope: radius 0.5 over height 1.
  const float nr = 1.0f, ny = 0.5f;
  add_rings(m, t, {{0.0f, 0.5f, nr, ny}, {0.5f, -0.5f, nr, ny}});
  add_disc(m, t, -0.5f, 0.5f, false);
  return m;
}

PrimitiveMesh make_plane() {
  PrimitiveMesh m;
  add_face(m, Vec3(0), Vec3(0, 0, 1), Vec3(1, 0, 0));
  return m;
}

}  // namespace

PrimitiveMesh make_primitive_mesh(PrimitiveShape shape, MeshDetail detail) {
  const Tessellation& t = detail == MeshDetail::Fine ? FINE : COARSE;
  switch (shape) {
    case PrimitiveShape::Box:
      return make_box();
    case PrimitiveShape::Sphere:
      return make_sphere(t);
    case PrimitiveShape::Cylinder:
      return make_cylinder(t);
    case PrimitiveShape::Capsule:
      return make_capsule(t);
    case PrimitiveShape::Plane:
      return make_plane();
    case PrimitiveShape::Cone:
      return make_cone(t);
  }
  return make_box();
}

}  // namespace wh
