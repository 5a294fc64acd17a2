/*
 * Extracts six inward-facing planes from a view-projection matrix and tests spheres against them.
 * A sphere just outside a corner may still pass, so sees() can keep a hidden shape but does not
 * drop a visible one.
 */
#include "platform/render/frustum.hpp"

namespace wh {

Frustum::Frustum(const Mat4& m) {
  // Rows of the matrix (glm is column-major: m[column][row]).
  Vec4 row[4];
  for (int r = 0; r < 4; ++r) row[r] = {m[0][r], m[1][r], m[2][r], m[3][r]};
  planes_[0] = row[3] + row[0];
  planes_[1] = row[3] - row[0];
  planes_[2] = row[3] + row[1];
  planes_[3] = row[3] - row[1];
  planes_[4] = row[3] + row[2];
  planes_[5] = row[3] - row[2];
  for (Vec4& p : planes_) {
    // Unit normals make the plane equation give a distance in world units, comparable with a
    // radius.
    const float len = glm::length(Vec3(p));
    if (len > 0) p /= len;
  }
}

bool Frustum::sees(Vec3 c, float radius) const {
  for (const Vec4& p : planes_)
    if (p.x * c.x + p.y * c.y + p.z * c.z + p.w < -radius) return false;
  return true;
}

}  // namespace wh
