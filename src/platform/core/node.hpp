#pragma once
// An object's placement: local position, rotation and scale under its parent.
//
// The world pose is kept: it is worked out when first asked for after a move of the node
// or of one of its ancestors, and read from the cache until the next such move.
#include <cstdint>

#include "platform/core/math.hpp"

namespace wh {

class Object;

class Node {
 public:
  Vec3 local_position() const { return pos_; }
  void set_local_position(Vec3 p) {
    pos_ = p;
    changed();
  }
  Quat local_rotation() const { return rot_; }
  void set_local_rotation(Quat q) {
    rot_ = glm::normalize(q);
    changed();
  }
  Vec3 local_euler() const { return math::quat_to_euler(rot_); }
  void set_local_euler(Vec3 degrees) {
    rot_ = math::euler_to_quat(degrees);
    changed();
  }
  Vec3 local_scale() const { return scale_; }
  void set_local_scale(Vec3 s) {
    scale_ = s;
    changed();
  }

  Vec3 position() const { return parent_ ? Vec3(world()[3]) : pos_; }
  void set_position(Vec3 p);
  Quat rotation() const {
    if (!parent_) return rot_;
    world();
    return world_rot_;
  }
  void set_rotation(Quat q);
  Vec3 euler() const { return math::quat_to_euler(rotation()); }
  void set_euler(Vec3 degrees) { set_rotation(math::euler_to_quat(degrees)); }
  Vec3 lossy_scale() const {
    if (!parent_) return scale_;
    world();
    return world_scale_;
  }

  Mat4 local_matrix() const;
  const Mat4& local_to_world() const { return world(); }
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

  // Watching, for a service that keeps something at each node's world pose (physics,
  // drawing): a watched node whose world pose may have changed (it moved, an ancestor
  // moved, or it was given another parent) is reported once to World::take_moved for that
  // service's sink (World::open_move_sink), until taken. Every watcher adds one and
  // removes one.
  static constexpr int MOVE_SINKS = 4;
  void add_watch(int sink);
  void remove_watch(int sink);

 private:
  friend class Object;
  friend class SceneLoader;
  friend class World;
  // The local pose or the parent changed: this node and those below it are stale.
  void changed();
  void set_parent_node(Node* parent) {
    parent_ = parent;
    changed();
  }
  const Mat4& world() const {
    if (dirty_) refresh();
    return world_;
  }
  void refresh() const;
  void refresh_one() const;

  Object* owner_ = nullptr;
  Node* parent_ = nullptr;
  Vec3 pos_{0.0f};
  Quat rot_{1.0f, 0.0f, 0.0f, 0.0f};
  Vec3 scale_{1.0f};
  // Stale nodes have only stale nodes below them, and each of those that is watched has
  // been reported: marking stops at a node that is stale already.
  mutable bool dirty_ = true;
  uint8_t watched_ = 0;   // a bit for each sink with watchers
  uint8_t reported_ = 0;  // a bit for each sink it waits in
  uint16_t watchers_[MOVE_SINKS] = {};
  mutable Quat world_rot_{1.0f, 0.0f, 0.0f, 0.0f};
  mutable Vec3 world_scale_{1.0f};
  mutable Mat4 world_{1.0f};
};

}  // namespace wh
