#pragma once
// A navigation mesh built with Recast from triangles, searched with Detour.
//
// Geometry comes in as triangles with an area each: walkable triangles
// become floor where they are flat enough, blocking triangles are solid but
// never floor (fences, walls, cage bars). Building fails with one message
// (no geometry, nothing walkable, Recast refusing the input) instead of
// leaving a half-made mesh behind.
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "platform/core/math.hpp"

class dtNavMesh;
class dtNavMeshQuery;
class dtQueryFilter;

namespace wh {

// Creation settings; lengths in metres, angles in degrees.
struct NavMeshSettings {
  float cell_size = 0.3f;     // horizontal voxel edge
  float cell_height = 0.2f;   // vertical voxel edge
  float agent_radius = 0.3f;  // the floor keeps this far from walls
  float agent_height = 1.8f;  // head room needed under overhangs
  float agent_max_climb = 0.4f;
  float agent_max_slope = 45.0f;
  float min_region_area = 4.0f;   // square cells; smaller islands are dropped
  bool monotone_regions = false;  // faster partitioning for large areas
};

struct NavGeometry {
  std::vector<Vec3> vertices;
  std::vector<int> triangles;  // three vertex indices each
  std::vector<bool> blocking;  // one per triangle: solid but never floor

  void add_box(const Mat4& box_to_world, bool is_blocking);  // a unit box around 0
  size_t triangle_count() const { return blocking.size(); }
  // Of the geometry, the settings and the bounds: what a baked mesh was made from.
  uint64_t hash(const NavMeshSettings& s, const std::pair<Vec3, Vec3>& bounds) const;
  bool empty() const { return blocking.empty(); }
};

// FNV-1a over bytes, continuing from `h`.
uint64_t fnv1a(const void* bytes, size_t n, uint64_t h = 14695981039346656037ull);

class NavMesh {
 public:
  ~NavMesh();
  NavMesh(const NavMesh&) = delete;
  NavMesh& operator=(const NavMesh&) = delete;

  // The mesh, or null with the reason in `error`.
  // With `bounds` (min, max) only what lies inside is built on.
  static std::unique_ptr<NavMesh> build(const NavGeometry& geometry, const NavMeshSettings& s,
                                        std::string* error,
                                        const std::pair<Vec3, Vec3>* bounds = nullptr);

  // A file of the mesh, for loading instead of building: `source_hash`
  // names what it was built from (NavGeometry::hash of geometry and settings).
  std::vector<unsigned char> save(uint64_t source_hash) const;
  // The mesh of a saved file, or null with the reason: not such a file, damaged,
  // or baked from another source.
  static std::unique_ptr<NavMesh> load(const std::vector<unsigned char>& file, uint64_t source_hash,
                                       const NavMeshSettings& s, std::string* error);

  // The nearest point on the mesh within `reach` metres sideways (and 4x the
  // agent height up and down) of `p`.
  std::optional<Vec3> nearest_point(Vec3 p, float reach = 50.0f) const;
  // The walking distance from `from` to the point nearest `to` that can be
  // reached; nullopt when `from` is off the mesh.
  struct Path {
    std::vector<Vec3> points;
    float length = 0;
    bool complete = false;  // reaches `to` itself, not only the nearest reachable point
  };
  std::optional<Path> find_path(Vec3 from, Vec3 to) const;

  int polygon_count() const { return polygons_; }
  const NavMeshSettings& settings() const { return settings_; }

  dtNavMesh* detour() const { return mesh_; }
  dtNavMeshQuery* query() const { return query_; }
  const dtQueryFilter& filter() const { return *filter_; }

 private:
  NavMesh();
  static std::unique_ptr<NavMesh> from_data(const unsigned char* data, int size,
                                            const NavMeshSettings& s, std::string* error);
  NavMeshSettings settings_;
  std::vector<unsigned char> data_;  // Detour's tile data, as saved
  dtNavMesh* mesh_ = nullptr;
  dtNavMeshQuery* query_ = nullptr;
  std::unique_ptr<dtQueryFilter> filter_;
  int polygons_ = 0;
};

}  // namespace wh
