/*
 * Keeps the lists of what can be drawn and a bounding sphere for each mesh. meshes_, bounds_ and
 * stale_ run in parallel and each mesh stores its own index into them, so the three must change
 * together. A new or moved mesh is marked stale, and refresh_bounds() must run before its sphere
 * is read.
 */
#include "platform/render/render_scene.hpp"

#include <cmath>

#include "platform/core/world.hpp"
#include "platform/render/camera.hpp"
#include "platform/render/light.hpp"
#include "platform/render/mesh_renderer.hpp"

namespace wh {

void RenderScene::add(MeshRenderer* m) {
  if (m->scene_index_ >= 0) return;
  m->scene_index_ = int(meshes_.size());
  meshes_.push_back(m);
  bounds_.emplace_back(0.0f);
  stale_.push_back(1);
  any_stale_ = true;
  m->node().add_watch(sink_);
}

void RenderScene::remove(MeshRenderer* m) {
  const int i = m->scene_index_;
  if (i < 0 || size_t(i) >= meshes_.size() || meshes_[size_t(i)] != m) return;
  m->node().remove_watch(sink_);
  // The last mesh fills the gap, so removal needs no shifting but changes the order: taking A from
  // A, B, C leaves C, B.
  MeshRenderer* last = meshes_.back();
  meshes_[size_t(i)] = last;
  bounds_[size_t(i)] = bounds_.back();
  stale_[size_t(i)] = stale_.back();
  last->scene_index_ = i;
  meshes_.pop_back();
  bounds_.pop_back();
  stale_.pop_back();
  // Must come after the index of `last` is set, since m may itself be the last mesh.
  m->scene_index_ = -1;
}

void RenderScene::refresh_bounds(World& world, bool update) {
  moved_.clear();
  if (sink_ < 0) {
    all_stale_ = true;  // no reports: look at every mesh
  } else if (!update) {
    // Nothing is drawn (headless): forget the moves, and look at every mesh once drawing
    // starts.
    world.drop_moved(sink_);
    all_stale_ = true;
    return;
  } else {
    world.take_moved(sink_, moved_);
  }
  for (Object* o : moved_)
    for (const auto& c : o->components())
      if (auto* m = c->as<MeshRenderer>(); m && m->scene_index_ >= 0) {
        stale_[size_t(m->scene_index_)] = 1;
        any_stale_ = true;
      }
  if (!update || (!any_stale_ && !all_stale_)) return;
  for (size_t i = 0; i < meshes_.size(); ++i) {
    if (!stale_[i] && !all_stale_) continue;
    stale_[i] = 0;
    // Every primitive fits in the cube from -1 to 1 (a capsule is 2 tall).
    const Mat4& model = meshes_[i]->node().local_to_world();
    Vec3 half;
    // Summing the absolute entries of a row gives the half size of the world box round the cube.
    // An unscaled node gets 1, 1, 1 and so a radius of about 1.73.
    for (int r = 0; r < 3; ++r)
      half[r] = std::abs(model[0][r]) + std::abs(model[1][r]) + std::abs(model[2][r]);
    bounds_[i] = Vec4(Vec3(model[3]), glm::length(half));
  }
  any_stale_ = all_stale_ = false;
}

void RenderScene::add(Camera* c) {
  add_to(cameras_, c);
  // Grows with each enable, so main_camera() can tell which of two equally deep cameras came last.
  c->enable_serial_ = ++camera_serial_;
}

void RenderScene::remove(Camera* c) {
  remove_from(cameras_, c);
}

Camera* RenderScene::main_camera() const {
  Camera* best = nullptr;
  for (Camera* c : cameras_) {
    if (!c->targetTexture.empty()) continue;
    if (!best || c->depth > best->depth ||
        (c->depth == best->depth && c->enable_serial_ > best->enable_serial_))
      best = c;
  }
  return best;
}

const Light* RenderScene::sun() const {
  const Light* best = nullptr;
  for (const Light* l : lights_)
    if (l->kind() == LightType::Directional && (!best || l->intensity > best->intensity)) best = l;
  return best;
}

}  // namespace wh
