#include "platform/core/node.hpp"

#include <glm/gtc/matrix_transform.hpp>

namespace wh {

Mat4 Node::local_matrix() const {
  Mat4 m = glm::translate(Mat4(1.0f), pos_) * glm::mat4_cast(rot_);
  return glm::scale(m, scale_);
}

Mat4 Node::local_to_world() const {
  Mat4 m = local_matrix();
  for (const Node* p = parent_; p; p = p->parent_) m = p->local_matrix() * m;
  return m;
}

Mat4 Node::world_to_local() const {
  return glm::inverse(local_to_world());
}

Vec3 Node::position() const {
  if (!parent_) return pos_;
  return Vec3(parent_->local_to_world() * Vec4(pos_, 1.0f));
}

void Node::set_position(Vec3 p) {
  pos_ = parent_ ? Vec3(parent_->world_to_local() * Vec4(p, 1.0f)) : p;
}

Quat Node::rotation() const {
  Quat q = rot_;
  for (const Node* p = parent_; p; p = p->parent_) q = p->rot_ * q;
  return q;
}

void Node::set_rotation(Quat q) {
  rot_ = glm::normalize(parent_ ? glm::inverse(parent_->rotation()) * q : q);
}

Vec3 Node::lossy_scale() const {
  Vec3 s = scale_;
  for (const Node* p = parent_; p; p = p->parent_) s *= p->scale_;
  return s;
}

Vec3 Node::transform_point(Vec3 p) const {
  return Vec3(local_to_world() * Vec4(p, 1.0f));
}

Vec3 Node::inverse_transform_point(Vec3 p) const {
  return Vec3(world_to_local() * Vec4(p, 1.0f));
}

void Node::translate(Vec3 delta, bool self_space) {
  set_position(position() + (self_space ? rotation() * delta : delta));
}

void Node::rotate(Vec3 degrees, bool world_space) {
  const Quat r = math::euler_to_quat(degrees);
  if (world_space)
    set_rotation(r * rotation());
  else
    rot_ = glm::normalize(rot_ * r);
}

void Node::look_at(Vec3 target, Vec3 up) {
  const Vec3 dir = target - position();
  if (glm::dot(dir, dir) > 1e-12f) set_rotation(math::look_rotation(dir, up));
}

}  // namespace wh
