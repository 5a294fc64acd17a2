/*
 * Turns the object towards Target along the shortest arc, capped per frame.
 */
#include "missions/look_at.hpp"

#include <cmath>

namespace wh {

void LookAt::update() {
  Object* target = Target.get();
  if (!target) return;
  const Vec3 to = target->node().position() - node().position();
  if (glm::length(to) < 1e-5f) return;
  const Quat have = node().rotation();
  const Quat want = math::look_rotation(glm::normalize(to), math::UP);
  const float max_degrees = float(time().time()) * m_Speed;
  // q and -q are the same rotation, hence abs; the cap keeps acos in range.
  const float cos_half = std::min(1.0f, std::abs(glm::dot(have, want)));
  const float angle = glm::degrees(2.0f * std::acos(cos_half));
  // Allowed 10 of 40 degrees, slerp covers a quarter.
  if (angle <= max_degrees || angle < 1e-4f)
    node().set_rotation(want);
  else
    node().set_rotation(glm::slerp(have, want, max_degrees / angle));
}

WH_REGISTER_COMPONENT(LookAt)

}  // namespace wh
