/*
 * Finds which parts of two Bullet objects overlap. Each object is split into its parts with their
 * world transforms, pairs whose bounding boxes are apart are dropped, and the rest go to a convex
 * test or a convex against mesh test. The mesh test runs the convex one on single triangles until
 * one hits.
 */
#include "platform/physics/internal/overlap.hpp"

#include <BulletCollision/CollisionShapes/btTriangleShape.h>
#include <BulletCollision/NarrowPhaseCollision/btGjkEpa2.h>

namespace wh::detail {
namespace {

// GJK on the shapes' cores; they overlap when the cores come closer than their margins
// (a sphere's core is its centre, its margin its radius).
bool convex_overlap(const btConvexShape& s0, const btTransform& t0, const btConvexShape& s1,
                    const btTransform& t1) {
  btGjkEpaSolver2::sResults r;
  btVector3 guess = t1.getOrigin() - t0.getOrigin();
  // The guess is GJK's starting direction, and coinciding origins would give a zero vector, so any
  // fixed axis stands in.
  if (guess.fuzzyZero()) guess.setValue(1, 0, 0);
  // True means the cores are apart. Two spheres of radius 0.5 with centres 0.9 apart overlap, as
  // 0.9 is below the margins' sum of 1.0.
  if (btGjkEpaSolver2::Distance(&s0, t0, &s1, t1, guess, r))
    return r.distance < s0.getMargin() + s1.getMargin();
  // The call also returns false when the solver fails; that counts as no overlap.
  return r.status == btGjkEpaSolver2::sResults::Penetrating;
}

class TriangleOverlap : public btTriangleCallback {
 public:
  TriangleOverlap(const btConvexShape& shape, const btTransform& in_mesh)
      : shape_(shape), in_mesh_(in_mesh) {}
  void processTriangle(btVector3* t, int, int) override {
    // The callback has no way to stop the mesh's traversal, so triangles after the first hit are
    // skipped here.
    if (hit) return;
    btTriangleShape tri(t[0], t[1], t[2]);
    // Bullet gives a new triangle a default margin, which would report overlaps slightly off the
    // surface.
    tri.setMargin(0);
    hit = convex_overlap(shape_, in_mesh_, tri, btTransform::getIdentity());
  }
  bool hit = false;

 private:
  const btConvexShape& shape_;
  btTransform in_mesh_;
};

bool mesh_overlap(const btConvexShape& convex, const btTransform& tc, const btConcaveShape& mesh,
                  const btTransform& tm) {
  // Working in the mesh's frame lets its triangles be used untransformed, and the convex shape's
  // bounds there limit which ones are visited.
  const btTransform in_mesh = tm.inverseTimes(tc);
  btVector3 lo, hi;
  convex.getAabb(in_mesh, lo, hi);
  TriangleOverlap cb(convex, in_mesh);
  mesh.processAllTriangles(&cb, lo, hi);
  return cb.hit;
}

bool shape_overlap(const btCollisionShape& a, const btTransform& ta, const btCollisionShape& b,
                   const btTransform& tb) {
  if (a.isConvex() && b.isConvex())
    return convex_overlap(static_cast<const btConvexShape&>(a), ta,
                          static_cast<const btConvexShape&>(b), tb);
  if (a.isConvex() && b.isConcave())
    return mesh_overlap(static_cast<const btConvexShape&>(a), ta,
                        static_cast<const btConcaveShape&>(b), tb);
  if (b.isConvex() && a.isConcave())
    return mesh_overlap(static_cast<const btConvexShape&>(b), tb,
                        static_cast<const btConcaveShape&>(a), ta);
  // Two concave shapes, such as two meshes, are reported as not overlapping.
  return false;
}

// The parts of an object: its compound's children, or the object's shape itself.
struct Part {
  const btCollisionShape* shape;
  // World transform of the part, with the object's own already applied.
  btTransform where;
  int index;
};

void parts_of(const btCollisionObject& o, std::vector<Part>& out) {
  out.clear();
  const btCollisionShape* s = o.getCollisionShape();
  if (!s->isCompound()) {
    out.push_back({s, o.getWorldTransform(), -1});
    return;
  }
  const auto* c = static_cast<const btCompoundShape*>(s);
  // The index is the child's position in the compound, so even a compound with one child gives 0
  // and not -1. An empty compound gives no parts.
  for (int i = 0; i < c->getNumChildShapes(); ++i)
    out.push_back({c->getChildShape(i), o.getWorldTransform() * c->getChildTransform(i), i});
}

bool boxes_meet(const Part& a, const Part& b) {
  btVector3 alo, ahi, blo, bhi;
  a.shape->getAabb(a.where, alo, ahi);
  b.shape->getAabb(b.where, blo, bhi);
  return TestAabbAgainstAabb2(alo, ahi, blo, bhi);
}

}  // namespace

// Appends to `out` without clearing it, so the caller decides whether results accumulate. A
// compound whose children 0 and 2 touch a plain object adds (0, -1) and (2, -1), `a`'s index
// first.
void overlapping_parts(const btCollisionObject& a, const btCollisionObject& b, PartPairs& out) {
  // Kept between calls to reuse their memory, one set per thread; `parts_of` empties them first.
  thread_local std::vector<Part> pa, pb;
  parts_of(a, pa);
  parts_of(b, pb);
  for (const Part& x : pa)
    for (const Part& y : pb)
      if ((pa.size() == 1 && pb.size() == 1) || boxes_meet(x, y))
        if (shape_overlap(*x.shape, x.where, *y.shape, y.where)) out.push_back({x.index, y.index});
}

}  // namespace wh::detail
