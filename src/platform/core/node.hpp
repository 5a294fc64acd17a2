#pragma once
// An object's placement: local position, rotation and scale under its parent.
#include "platform/core/math.hpp"

namespace wh {

class Object;

class Node {
 public:
  Vec3 local_position() const { return pos_; }
  void set_local_position(Vec3 p) { pos_ = p; }
  Quat local_rotation() const { return rot_; }
  void set_local_rotation(Quat q) { rot_ = glm::normalize(q); }
  Vec3 local_euler() const { return math::quat_to_euler(rot_); }
  void set_local_euler(Vec3 degrees) { rot_ = math::euler_to_quat(degrees); }
  Vec3 local_scale() const { return scale_; }
  void set_local_scale(Vec3 s) { scale_ = s; }

  Vec3 position() const;
  void set_position(Vec3 p);
  Quat rotation() const;
  void set_rotation(Quat q);
  Vec3 euler() const { return math::quat_to_euler(rotation()); }
  void set_euler(Vec3 degrees) { set_rotation(math::euler_to_quat(degrees)); }
  Vec3 lossy_scale() const;

  Mat4 local_matrix() const;
  Mat4 local_to_world() const;
  Mat4 world_to_local() const;

  Vec3 forward() const { return rotation() * math::FORWARD; }
  Vec3 right() const { return rotation() * math::RIGHT; }
  Vec3 up() const { return rotation() * math::UP; }

  Vec3 transform_point(Vec3 p) const;
  Vec3 inverse_transform_point(Vec3 p) const;
  Vec3 transform_direction(Vec3 d) const { return rotation() * d; }
  Vec3 inverse_transform_direction(Vec3 d) const { return glm::inverse(rotation()) * d; }

  // Moves by `delta` in world space (or in this node's own axes).
  void translate(Vec3 delta, bool self_space = false);
  // Turns by Euler angles in degrees about this node's own axes (or the world's).
  void rotate(Vec3 degrees, bool world_space = false);
  void look_at(Vec3 target, Vec3 up = math::UP);

  const Node* parent() const { return parent_; }
  Object* object() const { return owner_; }

 private:
  friend class Object;
  friend class SceneLoader;
  friend class World;
  Object* owner_ = nullptr;
  Node* parent_ = nullptr;
  Vec3 pos_{0.0f};
  Quat rot_{1.0f, 0.0f, 0.0f, 0.0f};
  Vec3 scale_{1.0f};
};

}  // namespace wh
