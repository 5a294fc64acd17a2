#include "platform/render/render_scene.hpp"

#include "platform/render/camera.hpp"
#include "platform/render/light.hpp"
#include "platform/render/mesh_renderer.hpp"

namespace wh {

void RenderScene::add(MeshRenderer* m) {
  if (m->scene_index_ >= 0) return;
  m->scene_index_ = int(meshes_.size());
  meshes_.push_back(m);
}

void RenderScene::remove(MeshRenderer* m) {
  const int i = m->scene_index_;
  if (i < 0 || size_t(i) >= meshes_.size() || meshes_[size_t(i)] != m) return;
  MeshRenderer* last = meshes_.back();
  meshes_[size_t(i)] = last;
  last->scene_index_ = i;
  meshes_.pop_back();
  m->scene_index_ = -1;
}

void RenderScene::add(Camera* c) {
  add_to(cameras_, c);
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
