/*
 * Turns triangles into a Detour navigation mesh and answers nearest-point and path queries on it.
 * NavGeometry collects the boxes and hashes them with the settings; build runs the Recast stages
 * in order, each reading the result of the one before, and packs the polygons into one block of
 * tile data. That block goes through from_data, as does the payload of a file that load has
 * accepted, so built and loaded meshes are set up alike. The block is also kept in data_, which is
 * what save writes.
 */
#include "platform/nav/nav_mesh.hpp"

#include <DetourNavMesh.h>
#include <DetourNavMeshBuilder.h>
#include <DetourNavMeshQuery.h>
#include <Recast.h>
#include <fmt/format.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstring>

namespace wh {
namespace {

// Links the polygons to the filter: build gives this flag to walkable polygons, the constructor
// makes the filter ask for it, and Detour passes over polygons that share no flag with the filter.
constexpr unsigned short WALK_FLAG = 1;
constexpr int MAX_PATH_POLYS = 2048;
constexpr int MAX_VERTS_PER_POLY = 6;

// Recast's own objects, freed on every way out of the build.
struct RecastParts {
  rcHeightfield* solid = nullptr;
  rcCompactHeightfield* compact = nullptr;
  rcContourSet* contours = nullptr;
  rcPolyMesh* polys = nullptr;
  rcPolyMeshDetail* detail = nullptr;
  // Stages not yet reached leave their pointers null, which Recast's free functions accept, so
  // build can return at any point.
  ~RecastParts() {
    rcFreeHeightField(solid);
    rcFreeCompactHeightfield(compact);
    rcFreeContourSet(contours);
    rcFreePolyMesh(polys);
    rcFreePolyMeshDetail(detail);
  }
};

// Watershed regions make the tidiest polygons; monotone partitioning skips
// the distance field and is several times faster on large open areas.
bool build_regions(rcContext& ctx, rcCompactHeightfield& chf, const rcConfig& cfg, bool monotone) {
  // The watershed reads the distance field stored in the compact height field, so that must be
  // built first.
  if (monotone) return rcBuildRegionsMonotone(&ctx, chf, 0, cfg.minRegionArea, cfg.mergeRegionArea);
  return rcBuildDistanceField(&ctx, chf) &&
         rcBuildRegions(&ctx, chf, 0, cfg.minRegionArea, cfg.mergeRegionArea);
}

bool fail(std::string* error, std::string text) {
  if (error) *error = std::move(text);
  return false;
}

}  // namespace

// Appends 8 vertices and 12 triangles with one blocking flag per triangle, which keeps
// triangle_count in step with the index list.
void NavGeometry::add_box(const Mat4& box_to_world, bool is_blocking) {
  static constexpr std::array<Vec3, 8> CORNERS = {
      Vec3{-0.5f, -0.5f, -0.5f}, Vec3{0.5f, -0.5f, -0.5f}, Vec3{0.5f, -0.5f, 0.5f},
      Vec3{-0.5f, -0.5f, 0.5f},  Vec3{-0.5f, 0.5f, -0.5f}, Vec3{0.5f, 0.5f, -0.5f},
      Vec3{0.5f, 0.5f, 0.5f},    Vec3{-0.5f, 0.5f, 0.5f}};
  // Faces as quads; each triangle is wound so that Recast sees its outward
  // normal (the top faces must point up to count as floor).
  static constexpr std::array<std::array<int, 4>, 6> FACES = {
      {{4, 7, 6, 5}, {0, 1, 2, 3}, {0, 4, 5, 1}, {3, 2, 6, 7}, {0, 3, 7, 4}, {1, 5, 6, 2}}};
  // Corner numbers are relative to this box: for the second box base is 8, so its corner 4 is
  // vertex 12.
  const int base = int(vertices.size());
  for (const Vec3& c : CORNERS) vertices.push_back(Vec3(box_to_world * Vec4(c, 1.0f)));
  const Vec3 centre = Vec3(box_to_world * Vec4(0, 0, 0, 1));
  for (const auto& f : FACES) {
    for (const auto& tri :
         {std::array<int, 3>{f[0], f[1], f[2]}, std::array<int, 3>{f[0], f[2], f[3]}}) {
      const Vec3 a = vertices[size_t(base + tri[0])];
      const Vec3 b = vertices[size_t(base + tri[1])];
      const Vec3 c = vertices[size_t(base + tri[2])];
      // Recast's normal is (b - a) x (c - a); turn it outwards whatever the
      // box's handedness (a mirrored scale flips it).
      const bool outward = glm::dot(glm::cross(b - a, c - a), (a + b + c) / 3.0f - centre) >= 0;
      // Swapping the last two indices reverses the winding and with it the normal.
      triangles.push_back(base + tri[0]);
      triangles.push_back(base + (outward ? tri[1] : tri[2]));
      triangles.push_back(base + (outward ? tri[2] : tri[1]));
      blocking.push_back(is_blocking);
    }
  }
}

// Each result seeds the next call, so the order of the parts is part of the hash. A new setting
// has to be added to the array below, or a file baked with another value of it would still be
// accepted.
uint64_t NavGeometry::hash(const NavMeshSettings& s, const std::pair<Vec3, Vec3>& bounds) const {
  uint64_t h = fnv1a(vertices.data(), vertices.size() * sizeof(Vec3));
  h = fnv1a(triangles.data(), triangles.size() * sizeof(int), h);
  // A vector<bool> packs its bits and has no array of bools to hash in one go.
  for (bool b : blocking) h = fnv1a(&b, 1, h);
  // Copying the settings into floats keeps the padding bytes of the struct, whose values are
  // unspecified, out of the hash.
  const float settings[] = {
      s.cell_size,       s.cell_height,     s.agent_radius,    s.agent_height,
      s.agent_max_climb, s.agent_max_slope, s.min_region_area, s.monotone_regions ? 1.0f : 0.0f};
  h = fnv1a(settings, sizeof settings, h);
  return fnv1a(&bounds, sizeof bounds, h);
}

NavMesh::NavMesh() : filter_(std::make_unique<dtQueryFilter>()) {
  filter_->setIncludeFlags(WALK_FLAG);
}

NavMesh::~NavMesh() {
  // The query refers to the mesh, so it goes first.
  dtFreeNavMeshQuery(query_);
  dtFreeNavMesh(mesh_);
}

std::unique_ptr<NavMesh> NavMesh::build(const NavGeometry& g, const NavMeshSettings& s,
                                        std::string* error, const std::pair<Vec3, Vec3>* bounds) {
  if (g.empty()) {
    fail(error, "no geometry to build a navigation mesh from");
    return nullptr;
  }
  // The negated comparisons also turn away NaN, for which every ordered comparison is false.
  if (!(s.cell_size > 0) || !(s.cell_height > 0) || !(s.agent_height > 0) ||
      !(s.agent_radius >= 0)) {
    fail(error, "cell sizes and the agent's height must be positive");
    return nullptr;
  }
  for (const Vec3& v : g.vertices)
    if (!std::isfinite(v.x) || !std::isfinite(v.y) || !std::isfinite(v.z)) {
      fail(error, "the geometry has a vertex that is not a finite number");
      return nullptr;
    }

  rcConfig cfg{};
  cfg.cs = s.cell_size;
  cfg.ch = s.cell_height;
  cfg.walkableSlopeAngle = s.agent_max_slope;
  // Recast counts in cells here. Height and radius round up and climb rounds down, so rounding
  // does not give the agent too little room or too high a step: a radius of 0.35 with cells of 0.3
  // becomes 2 cells, and a climb of 0.5 with cells of 0.2 also becomes 2.
  cfg.walkableHeight = int(std::ceil(s.agent_height / cfg.ch));
  cfg.walkableClimb = int(std::floor(s.agent_max_climb / cfg.ch));
  cfg.walkableRadius = int(std::ceil(s.agent_radius / cfg.cs));
  // Twelve metres expressed in cells, for example 24 with cells of 0.5.
  cfg.maxEdgeLen = int(12.0f / cfg.cs);
  cfg.maxSimplificationError = 1.3f;
  cfg.minRegionArea = int(s.min_region_area);
  // Both region areas count cells, not square metres: 400 is a patch of 20 x 20 cells, or 6 x 6 m
  // with cells of 0.3.
  cfg.mergeRegionArea = 400;
  cfg.maxVertsPerPoly = MAX_VERTS_PER_POLY;
  cfg.detailSampleDist = cfg.cs * 6.0f;
  cfg.detailSampleMaxError = cfg.ch;
  const float* verts = &g.vertices[0].x;
  const int nverts = int(g.vertices.size());
  const int ntris = int(g.triangle_count());
  rcCalcBounds(verts, nverts, cfg.bmin, cfg.bmax);
  // Intersects the geometry's box with the given one. If the two lie apart on the ground, a
  // maximum falls below its minimum and the grid size comes out zero or negative, which the check
  // below catches.
  if (bounds) {
    for (int i = 0; i < 3; ++i) {
      cfg.bmin[i] = std::max(cfg.bmin[i], bounds->first[i]);
      cfg.bmax[i] = std::min(cfg.bmax[i], bounds->second[i]);
    }
  }
  rcCalcGridSize(cfg.bmin, cfg.bmax, cfg.cs, &cfg.width, &cfg.height);
  if (cfg.width <= 0 || cfg.height <= 0) {
    fail(error, "the geometry has no extent on the ground");
    return nullptr;
  }
  // The product is taken in double because two large ints could overflow. The limit equals 8000 x
  // 8000 cells, a square of 2.4 km with cells of 0.3.
  if (double(cfg.width) * cfg.height > 64.0e6) {
    fail(error, fmt::format("the area is too large for cells of {} m ({} x {} cells)", cfg.cs,
                            cfg.width, cfg.height));
    return nullptr;
  }

  // False switches off Recast's logging and timers.
  rcContext ctx(false);
  RecastParts r;
  r.solid = rcAllocHeightfield();
  if (!r.solid || !rcCreateHeightfield(&ctx, *r.solid, cfg.width, cfg.height, cfg.bmin, cfg.bmax,
                                       cfg.cs, cfg.ch)) {
    fail(error, "out of memory for the height field");
    return nullptr;
  }
  // Recast marks just the triangles that are flat enough and leaves the others untouched, so they
  // must start as null.
  std::vector<unsigned char> areas(size_t(ntris), RC_NULL_AREA);
  rcMarkWalkableTriangles(&ctx, cfg.walkableSlopeAngle, verts, nverts, g.triangles.data(), ntris,
                          areas.data());
  // Has to follow the slope marking, which would otherwise turn flat blocking tops into floor.
  // Null triangles are still rasterised, so they remain solid.
  for (int i = 0; i < ntris; ++i)
    if (g.blocking[size_t(i)]) areas[size_t(i)] = RC_NULL_AREA;
  if (!rcRasterizeTriangles(&ctx, verts, nverts, g.triangles.data(), areas.data(), ntris, *r.solid,
                            cfg.walkableClimb)) {
    fail(error, "the triangles could not be rasterised");
    return nullptr;
  }
  // This filter can make spans walkable, so it runs before the two that take away ledges and
  // places with too little head room.
  rcFilterLowHangingWalkableObstacles(&ctx, cfg.walkableClimb, *r.solid);
  rcFilterLedgeSpans(&ctx, cfg.walkableHeight, cfg.walkableClimb, *r.solid);
  rcFilterWalkableLowHeightSpans(&ctx, cfg.walkableHeight, *r.solid);

  r.compact = rcAllocCompactHeightfield();
  // The || chain stops at the first failure. Erosion by the agent's radius comes before the
  // regions, so that these are formed from the floor that is left.
  if (!r.compact ||
      !rcBuildCompactHeightfield(&ctx, cfg.walkableHeight, cfg.walkableClimb, *r.solid,
                                 *r.compact) ||
      !rcErodeWalkableArea(&ctx, cfg.walkableRadius, *r.compact) ||
      !build_regions(ctx, *r.compact, cfg, s.monotone_regions)) {
    fail(error, "the walkable regions could not be built");
    return nullptr;
  }
  r.contours = rcAllocContourSet();
  r.polys = rcAllocPolyMesh();
  r.detail = rcAllocPolyMeshDetail();
  if (!r.contours || !r.polys || !r.detail ||
      !rcBuildContours(&ctx, *r.compact, cfg.maxSimplificationError, cfg.maxEdgeLen, *r.contours) ||
      !rcBuildPolyMesh(&ctx, *r.contours, cfg.maxVertsPerPoly, *r.polys) ||
      !rcBuildPolyMeshDetail(&ctx, *r.polys, *r.compact, cfg.detailSampleDist,
                             cfg.detailSampleMaxError, *r.detail)) {
    fail(error, "the walkable polygons could not be built");
    return nullptr;
  }
  // Tested here to give a clear reason before Detour is asked to pack an empty mesh.
  if (r.polys->npolys == 0) {
    fail(error, "nothing in the geometry is walkable");
    return nullptr;
  }
  for (int i = 0; i < r.polys->npolys; ++i)
    r.polys->flags[i] = r.polys->areas[i] == RC_WALKABLE_AREA ? WALK_FLAG : 0;

  dtNavMeshCreateParams p{};
  p.verts = r.polys->verts;
  p.vertCount = r.polys->nverts;
  p.polys = r.polys->polys;
  p.polyAreas = r.polys->areas;
  p.polyFlags = r.polys->flags;
  p.polyCount = r.polys->npolys;
  p.nvp = r.polys->nvp;
  p.detailMeshes = r.detail->meshes;
  p.detailVerts = r.detail->verts;
  p.detailVertsCount = r.detail->nverts;
  p.detailTris = r.detail->tris;
  p.detailTriCount = r.detail->ntris;
  // Detour takes these in world units, unlike the cell counts in cfg.
  p.walkableHeight = s.agent_height;
  p.walkableRadius = s.agent_radius;
  p.walkableClimb = s.agent_max_climb;
  rcVcopy(p.bmin, r.polys->bmin);
  rcVcopy(p.bmax, r.polys->bmax);
  p.cs = cfg.cs;
  p.ch = cfg.ch;
  // The bounding volume tree speeds up looking for polygons near a point.
  p.buildBvTree = true;
  unsigned char* data = nullptr;
  int data_size = 0;
  if (!dtCreateNavMeshData(&p, &data, &data_size)) {
    fail(error, fmt::format("the navigation data could not be made ({} vertices, {} polygons)",
                            r.polys->nverts, r.polys->npolys));
    return nullptr;
  }
  std::unique_ptr<NavMesh> mesh = from_data(data, data_size, s, error);
  // from_data works on copies, so this buffer is released whether or not it succeeded.
  dtFree(data);
  return mesh;
}

// Copies the block twice: into data_ for save, and into memory from Detour's allocator for the
// mesh. The caller keeps ownership of `data`.
std::unique_ptr<NavMesh> NavMesh::from_data(const unsigned char* data, int size,
                                            const NavMeshSettings& s, std::string* error) {
  std::unique_ptr<NavMesh> mesh(new NavMesh());
  mesh->settings_ = s;
  mesh->data_.assign(data, data + size);
  // Detour keeps its own copy, which it frees with the mesh.
  auto* copy = static_cast<unsigned char*>(dtAlloc(size_t(size), DT_ALLOC_PERM));
  if (!copy) {
    fail(error, "out of memory for the navigation data");
    return nullptr;
  }
  std::copy(data, data + size, copy);
  mesh->mesh_ = dtAllocNavMesh();
  // DT_TILE_FREE_DATA hands the copy to the mesh once init succeeds; from then on the NavMesh
  // destructor releases it, also when the query fails below.
  if (!mesh->mesh_ || dtStatusFailed(mesh->mesh_->init(copy, size, DT_TILE_FREE_DATA))) {
    dtFree(copy);  // the mesh did not take it over
    fail(error, "the navigation mesh refused its data");
    return nullptr;
  }
  mesh->query_ = dtAllocNavMeshQuery();
  // 4096 is the number of search nodes; a search that runs out of them gives a partial path.
  if (!mesh->query_ || dtStatusFailed(mesh->query_->init(mesh->mesh_, 4096))) {
    fail(error, "out of memory for the navigation query");
    return nullptr;
  }
  const dtNavMesh* m = mesh->mesh_;
  // The mesh is made of a single tile, so tile 0 holds the full polygon count.
  const dtMeshTile* tile = m->getTile(0);
  mesh->polygons_ = tile && tile->header ? tile->header->polyCount : 0;
  return mesh;
}

namespace {

constexpr char FILE_MAGIC[4] = {'W', 'H', 'N', 'M'};
constexpr uint32_t FILE_VERSION = 1;

// Copied to and from files as raw memory, so the byte order is the machine's own and a change of
// layout needs a new FILE_VERSION.
struct FileHeader {
  char magic[4];
  uint32_t version;
  uint64_t source_hash;
  uint64_t data_hash;
  uint64_t data_size;
};

}  // namespace

uint64_t fnv1a(const void* bytes, size_t n, uint64_t h) {
  const auto* p = static_cast<const unsigned char*>(bytes);
  // The product wraps modulo 2^64 as unsigned arithmetic does. With n = 0 the seed comes back
  // unchanged and the pointer is not read.
  for (size_t i = 0; i < n; ++i) h = (h ^ p[i]) * 1099511628211ull;
  return h;
}

std::vector<unsigned char> NavMesh::save(uint64_t source_hash) const {
  FileHeader h{};
  std::copy(FILE_MAGIC, FILE_MAGIC + 4, h.magic);
  h.version = FILE_VERSION;
  h.source_hash = source_hash;
  h.data_hash = fnv1a(data_.data(), data_.size());
  h.data_size = data_.size();
  std::vector<unsigned char> out(sizeof h + data_.size());
  std::memcpy(out.data(), &h, sizeof h);
  std::copy(data_.begin(), data_.end(), out.begin() + sizeof h);
  return out;
}

std::unique_ptr<NavMesh> NavMesh::load(const std::vector<unsigned char>& file, uint64_t source_hash,
                                       const NavMeshSettings& s, std::string* error) {
  FileHeader h{};
  // Must come first: it covers the header copy and keeps the size subtraction below from wrapping
  // round.
  if (file.size() < sizeof h) {
    fail(error, "the file is too short for a navigation mesh");
    return nullptr;
  }
  std::memcpy(&h, file.data(), sizeof h);
  if (!std::equal(FILE_MAGIC, FILE_MAGIC + 4, h.magic) || h.version != FILE_VERSION) {
    fail(error, "the file is not a navigation mesh of this version");
    return nullptr;
  }
  // The size is compared before the checksum is worked out, so a truncated file is turned away
  // cheaply.
  if (h.data_size != file.size() - sizeof h ||
      h.data_hash != fnv1a(file.data() + sizeof h, file.size() - sizeof h)) {
    fail(error, "the file is damaged (its size or checksum does not match)");
    return nullptr;
  }
  if (h.source_hash != source_hash) {
    fail(error, "the file was baked from other scenery or settings");
    return nullptr;
  }
  return from_data(file.data() + sizeof h, int(h.data_size), s, error);
}

std::optional<Vec3> NavMesh::nearest_point(Vec3 p, float reach) const {
  const float extents[3] = {reach, settings_.agent_height * 4.0f, reach};
  dtPolyRef ref = 0;
  float nearest[3];
  // Detour reports success with a zero reference when the search box holds no polygon, so both are
  // tested.
  if (dtStatusFailed(query_->findNearestPoly(&p.x, extents, filter_.get(), &ref, nearest)) || !ref)
    return std::nullopt;
  return Vec3(nearest[0], nearest[1], nearest[2]);
}

std::optional<NavMesh::Path> NavMesh::find_path(Vec3 from, Vec3 to) const {
  // The start is searched for closely and the end widely: an agent off the mesh gets no path,
  // while a distant target is moved to the mesh.
  const float near_extents[3] = {2.0f, settings_.agent_height, 2.0f};
  const float far_extents[3] = {50.0f, settings_.agent_height * 4.0f, 50.0f};
  dtPolyRef start = 0, end = 0;
  float start_pos[3], end_pos[3];
  if (dtStatusFailed(
          query_->findNearestPoly(&from.x, near_extents, filter_.get(), &start, start_pos)) ||
      !start)
    return std::nullopt;
  if (dtStatusFailed(query_->findNearestPoly(&to.x, far_extents, filter_.get(), &end, end_pos)) ||
      !end)
    return std::nullopt;
  std::vector<dtPolyRef> polys(MAX_PATH_POLYS);
  int count = 0;
  if (dtStatusFailed(query_->findPath(start, end, start_pos, end_pos, filter_.get(), polys.data(),
                                      &count, MAX_PATH_POLYS)) ||
      count == 0)
    return std::nullopt;
  Path path;
  // When the end cannot be reached, Detour returns the polygons leading to the closest one it
  // found. This is settled before end_pos is overwritten below, and a target moved by 0.5 m or
  // more counts as incomplete too.
  path.complete = polys[size_t(count - 1)] == end &&
                  glm::distance(Vec3(end_pos[0], end_pos[1], end_pos[2]), to) < 0.5f;
  // A partial path needs an end inside its last polygon, so the end is moved there before the
  // corners are worked out.
  if (polys[size_t(count - 1)] != end)
    query_->closestPointOnPoly(polys[size_t(count - 1)], end_pos, end_pos, nullptr);
  std::vector<float> straight(size_t(MAX_PATH_POLYS) * 3);
  int nstraight = 0;
  query_->findStraightPath(start_pos, end_pos, polys.data(), count, straight.data(), nullptr,
                           nullptr, &nstraight, MAX_PATH_POLYS);
  for (int i = 0; i < nstraight; ++i) {
    const Vec3 q(straight[size_t(i) * 3], straight[size_t(i) * 3 + 1], straight[size_t(i) * 3 + 2]);
    // The first point adds nothing: (0,0,0), (3,0,4), (3,0,10) gives 5 + 6 = 11.
    if (!path.points.empty()) path.length += glm::distance(path.points.back(), q);
    path.points.push_back(q);
  }
  return path;
}

}  // namespace wh
