/*
 * Keeps each node's world pose as a cache that is marked stale by moves and rebuilt on demand.
 * Changes to the local pose or parent go through changed(), which marks the subtree and reports
 * watched nodes to the world; reads go through world(), which calls refresh() if needed. Both
 * walks use explicit stacks, and both rely on a stale node having only stale nodes below it.
 */
#include "platform/core/node.hpp"

#include <glm/gtc/matrix_transform.hpp>

#include <vector>

#include "platform/core/object.hpp"
#include "platform/core/world.hpp"

namespace wh {

Mat4 Node::local_matrix() const {
  // Scale acts first, then rotation, then translation.
  Mat4 m = glm::translate(Mat4(1.0f), pos_) * glm::mat4_cast(rot_);
  return glm::scale(m, scale_);
}

void Node::refresh_one() const {
  // The parent's cache is read as it stands, so it must be fresh before this is called.
  if (parent_) {
    world_ = parent_->world_ * local_matrix();
    world_rot_ = parent_->world_rot_ * rot_;
    world_scale_ = parent_->world_scale_ * scale_;
  } else {
    world_ = local_matrix();
    world_rot_ = rot_;
    world_scale_ = scale_;
  }
  dirty_ = false;
}

void Node::refresh() const {
  // From the highest stale ancestor down; no recursion, however deep the tree.
  if (!parent_ || !parent_->dirty_) {
    refresh_one();
    return;
  }
  thread_local std::vector<const Node*> chain;
  const size_t base = chain.size();  // a refresh never runs inside another, but be safe
  for (const Node* n = this; n && n->dirty_; n = n->parent_) chain.push_back(n);
  // The chain was gathered from this node upward, so going backward refreshes each parent before
  // its child.
  for (size_t i = chain.size(); i > base; --i) chain[i - 1]->refresh_one();
  chain.resize(base);
}

void Node::changed() {
  // Already stale means everything below is stale and reported, so repeated moves between reads
  // cost nothing.
  if (dirty_) return;
  thread_local std::vector<Node*> stack;
  const size_t base = stack.size();
  stack.push_back(this);
  while (stack.size() > base) {
    Node* n = stack.back();
    stack.pop_back();
    if (n->dirty_) continue;
    n->dirty_ = true;
    if (!n->owner_) continue;
    // Only sinks that watch the node and do not already hold it get a new entry.
    if (const uint8_t news = n->watched_ & ~n->reported_) {
      n->reported_ |= news;
      World& w = n->owner_->world();
      for (int k = 0; k < MOVE_SINKS; ++k)
        if (news & (1u << k)) w.moved_[k].push_back(n->owner_->id());
    }
    for (Object* c : n->owner_->children()) stack.push_back(&c->node());
  }
}

void Node::add_watch(int sink) {
  if (sink < 0 || sink >= MOVE_SINKS) return;
  if (watchers_[sink]++ == 0) watched_ |= uint8_t(1u << sink);
  // Without this, a stale node would make changed() return early and its next move would go
  // unreported.
  world();  // a clean node: the next move reaches it
}

void Node::remove_watch(int sink) {
  if (sink < 0 || sink >= MOVE_SINKS || watchers_[sink] == 0) return;
  // The bit goes only with the last watcher, so one of two leaving changes nothing for the other.
  if (--watchers_[sink] == 0) watched_ &= uint8_t(~(1u << sink));
}

Mat4 Node::world_to_local() const {
  return glm::inverse(world());
}

void Node::set_position(Vec3 p) {
  // The stored position is local, so a world position is first taken into the parent's space.
  pos_ = parent_ ? Vec3(parent_->world_to_local() * Vec4(p, 1.0f)) : p;
  changed();
}

void Node::set_rotation(Quat q) {
  rot_ = glm::normalize(parent_ ? glm::inverse(parent_->rotation()) * q : q);
  changed();
}

Vec3 Node::transform_point(Vec3 p) const {
  return Vec3(world() * Vec4(p, 1.0f));
}

Vec3 Node::inverse_transform_point(Vec3 p) const {
  return Vec3(world_to_local() * Vec4(p, 1.0f));
}

void Node::translate(Vec3 delta, bool self_space) {
  set_position(position() + (self_space ? rotation() * delta : delta));
}

void Node::rotate(Vec3 degrees, bool world_space) {
  const Quat r = math::euler_to_quat(degrees);
  if (world_space) {
    set_rotation(r * rotation());
  } else {
    // Multiplying on the right turns about the node's own axes; on the left, as above, about the
    // world's.
    rot_ = glm::normalize(rot_ * r);
    changed();
  }
}

void Node::look_at(Vec3 target, Vec3 up) {
  const Vec3 dir = target - position();
  // A target at the node's own position gives no direction, so the present rotation is kept.
  if (glm::dot(dir, dir) > 1e-12f) set_rotation(math::look_rotation(dir, up));
}

}  // namespace wh
