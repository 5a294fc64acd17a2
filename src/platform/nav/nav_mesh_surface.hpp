#pragma once
// Builds the scene's navigation mesh from the boxes of the scenery when it
// is switched on, and hands it to the navigation service.
//
//   {"type": "NavMeshSurface", "sources": ["/World/Zoo"],
//    "boundsMin": [-60, -1, 240], "boundsMax": [240, 5, 390]}
//
// Below each source object (a path from a root, looked up when the surface
// comes on, so that a level's surface can name shared scenery), every box
// counts:
// - a box whose top is at most `floorTop` high is floor: lawns, footpaths,
//   plazas, the ground itself;
// - a solid box (a box collider that is not a trigger) that rises higher is
//   an obstacle: fences, cages, walls, buildings;
// - anything else (arches, signs without colliders) is ignored.
// Only what lies between `boundsMin` and `boundsMax` is built on. A mesh that
// cannot be built is logged as an error naming the surface and the reason;
// agents then stand where they are.
//
// With `bakedMesh` (a file below the content folder, written by the navbake
// program) the mesh is loaded instead of built, as long as the file was baked
// from the same scenery and settings; a stale, damaged or missing file is
// logged and the mesh is built as usual.
#include <string>
#include <vector>

#include "platform/core/component.hpp"
#include "platform/nav/nav_mesh.hpp"

namespace wh {

class NavMeshSurface : public Component {
  WH_COMPONENT(NavMeshSurface)
 public:
  std::vector<std::string> sources;
  std::string bakedMesh;
  Vec3 boundsMin{-1e4f};
  Vec3 boundsMax{1e4f};
  float floorTop = 0.3f;
  float cellSize = 0.3f;
  float cellHeight = 0.1f;
  float agentRadius = 0.3f;
  float agentHeight = 1.8f;
  float agentMaxClimb = 0.4f;
  float agentMaxSlope = 45.0f;
  bool fastPartition = false;  // monotone regions: quicker on large open areas

  void describe(Fields& f) override;
  std::string check() const override;
  void on_enable() override;
  void on_disable() override;

  // The geometry the surface builds on, from its sources as they stand.
  NavGeometry gather() const;
  NavMeshSettings settings() const;
  // Why the last build failed; empty after a good one.
  const std::string& error() const { return error_; }
  bool built() const { return built_; }
  bool loaded_baked() const { return loaded_baked_; }
  // Builds the mesh and writes it to `bakedMesh`; the reason when it cannot.
  std::string bake() const;
  double build_ms() const { return build_ms_; }

 private:
  std::string error_;
  bool built_ = false;
  bool loaded_baked_ = false;
  double build_ms_ = 0;
};

}  // namespace wh
