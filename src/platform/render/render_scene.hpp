#pragma once
// What the renderer draws: the enabled render components of the world, which
// join on enable and leave on disable, so a frame walks short lists instead
// of the object tree.
#include <cstddef>
#include <cstdint>
#include <vector>

#include "platform/core/math.hpp"

namespace wh {

class Camera;
class Light;
class MeshRenderer;
class Object;
class ParticleEmitter;
class RenderSettings;
class SkidMarks;
class World;

class RenderScene {
 public:
  void add(MeshRenderer* m);
  void remove(MeshRenderer* m);
  void add(Camera* c);
  void remove(Camera* c);
  void add(Light* l) { add_to(lights_, l); }
  void remove(Light* l) { remove_from(lights_, l); }
  void add(ParticleEmitter* e) { add_to(emitters_, e); }
  void remove(ParticleEmitter* e) { remove_from(emitters_, e); }
  void add(SkidMarks* s) { add_to(skid_marks_, s); }
  void remove(SkidMarks* s) { remove_from(skid_marks_, s); }
  void add(RenderSettings* s) { add_to(settings_, s); }
  void remove(RenderSettings* s) { remove_from(settings_, s); }

  const std::vector<MeshRenderer*>& meshes() const { return meshes_; }
  // A sphere (centre, radius) round each mesh of meshes(), by the same index, that holds
  // the mesh whatever its shape; kept up to date by refresh_bounds.
  const std::vector<Vec4>& mesh_bounds() const { return bounds_; }
  // Where the world reports the moves of the meshes' nodes (World::open_move_sink).
  void set_move_sink(int sink) { sink_ = sink; }
  // Takes the moves the world reported and works out the bounds of what moved; without
  // `update` (nothing drawn) it forgets them, and works out every bound when next asked.
  void refresh_bounds(World& world, bool update);
  const std::vector<Camera*>& cameras() const { return cameras_; }
  const std::vector<Light*>& lights() const { return lights_; }
  const std::vector<ParticleEmitter*>& emitters() const { return emitters_; }
  const std::vector<SkidMarks*>& skid_marks() const { return skid_marks_; }

  // The enabled camera without a target texture with the highest depth; the
  // one enabled last among equals.
  Camera* main_camera() const;
  // The last enabled settings, or null for the defaults.
  const RenderSettings* settings() const { return settings_.empty() ? nullptr : settings_.back(); }
  // The brightest enabled directional light, or null.
  const Light* sun() const;

 private:
  template <class T>
  static void add_to(std::vector<T*>& v, T* x) {
    for (T* y : v)
      if (y == x) return;
    v.push_back(x);
  }
  template <class T>
  static void remove_from(std::vector<T*>& v, T* x) {
    for (size_t i = 0; i < v.size(); ++i)
      if (v[i] == x) {
        v.erase(v.begin() + std::ptrdiff_t(i));
        return;
      }
  }

  std::vector<MeshRenderer*> meshes_;
  std::vector<Vec4> bounds_;
  std::vector<uint8_t> stale_;
  bool any_stale_ = false;
  bool all_stale_ = false;
  int sink_ = -1;
  std::vector<Object*> moved_;
  std::vector<Camera*> cameras_;
  std::vector<Light*> lights_;
  std::vector<ParticleEmitter*> emitters_;
  std::vector<SkidMarks*> skid_marks_;
  std::vector<RenderSettings*> settings_;
  uint64_t camera_serial_ = 0;
};

}  // namespace wh
