/*
 * Supplies the world's navigation mesh from the scenery below the named source objects. Enabling
 * the surface gathers that scenery as boxes, tries the baked file if one is named, builds the mesh
 * if that fails, and hands the result to the Navigation service; disabling it clears the mesh
 * there. bake builds from the same gathered boxes and stores their hash, which on_enable works out
 * again to tell whether the file still fits.
 */
#include "platform/nav/nav_mesh_surface.hpp"

#include <chrono>
#include <filesystem>
#include <fstream>
#include <iterator>

#include "platform/core/log.hpp"
#include "platform/core/world.hpp"
#include "platform/nav/navigation.hpp"
#include "platform/physics/box_collider.hpp"
#include "platform/render/mesh_renderer.hpp"

namespace wh {
namespace {

// Compares the axis-aligned box around the eight corners, so a rotated box may pass although it
// only comes near the bounds. That costs little, as the build clips to the bounds.
bool overlaps(const Mat4& box, Vec3 lo, Vec3 hi) {
  Vec3 bmin(1e30f), bmax(-1e30f);
  for (int i = 0; i < 8; ++i) {
    // The three low bits of i choose the sides: i = 5 is (0.5, -0.5, 0.5).
    const Vec3 c((i & 1) ? 0.5f : -0.5f, (i & 2) ? 0.5f : -0.5f, (i & 4) ? 0.5f : -0.5f);
    const Vec3 w(box * Vec4(c, 1.0f));
    bmin = glm::min(bmin, w);
    bmax = glm::max(bmax, w);
  }
  return glm::all(glm::lessThanEqual(bmin, hi)) && glm::all(glm::greaterThanEqual(bmax, lo));
}

// Takes the highest corner, so a tilted box counts as floor only if the whole of it lies at or
// below floorTop.
float top_of(const Mat4& box) {
  float top = -1e30f;
  for (int i = 0; i < 8; ++i) {
    const Vec3 c((i & 1) ? 0.5f : -0.5f, (i & 2) ? 0.5f : -0.5f, (i & 4) ? 0.5f : -0.5f);
    top = std::max(top, Vec3(box * Vec4(c, 1.0f)).y);
  }
  return top;
}

}  // namespace

void NavMeshSurface::describe(Fields& f) {
  f("sources", sources)("bakedMesh", bakedMesh)("boundsMin", boundsMin)("boundsMax", boundsMax)(
      "floorTop", floorTop)("cellSize", cellSize)("cellHeight", cellHeight)(
      "agentRadius", agentRadius)("agentHeight", agentHeight)("agentMaxClimb", agentMaxClimb)(
      "agentMaxSlope", agentMaxSlope)("fastPartition", fastPartition);
}

std::string NavMeshSurface::check() const {
  if (sources.empty()) return "sources is empty: name the scenery the mesh is built on";
  if (!(cellSize >= 0.05f) || !(cellHeight >= 0.02f))
    return "cellSize must be at least 0.05 and cellHeight at least 0.02";
  // A leading slash would make the path join drop the content folder. Two dots are refused
  // wherever they stand, even inside a file name.
  if (bakedMesh.find("..") != std::string::npos || (!bakedMesh.empty() && bakedMesh[0] == '/'))
    return "bakedMesh must be a path below the content folder";
  if (!glm::all(glm::lessThan(boundsMin, boundsMax)))
    return "boundsMin must lie below boundsMax on every axis";
  return {};
}

// min_region_area is not set here and keeps its default.
NavMeshSettings NavMeshSurface::settings() const {
  NavMeshSettings s;
  s.cell_size = cellSize;
  s.cell_height = cellHeight;
  s.agent_radius = agentRadius;
  s.agent_height = agentHeight;
  s.agent_max_climb = agentMaxClimb;
  s.agent_max_slope = agentMaxSlope;
  s.monotone_regions = fastPartition;
  return s;
}

NavGeometry NavMeshSurface::gather() const {
  NavGeometry g;
  std::vector<Object*> stack;
  for (const std::string& path : sources) {
    Object* root = world().find(path);
    if (!root) {
      Log::warning("{}: no source object '{}'", object().path(), path);
      continue;
    }
    stack.push_back(root);
    while (!stack.empty()) {
      Object* o = stack.back();
      stack.pop_back();
      // Children are pushed before the tests below, so an object that is itself skipped still has
      // its children visited.
      for (Object* c : o->children())
        if (c->active_in_hierarchy()) stack.push_back(c);
      const Mat4 to_world = o->node().local_to_world();
      const auto* box = o->get_component<BoxCollider>();
      const bool solid = box && box->enabled() && !box->isTrigger;
      // A solid collider gives the shape through its own centre and size; without one, a "box"
      // mesh stands for the unit box under the object's transform.
      Mat4 shape = to_world;
      if (solid)
        shape =
            to_world * glm::translate(Mat4(1.0f), box->center) * glm::scale(Mat4(1.0f), box->size);
      else if (const auto* r = o->get_component<MeshRenderer>(); !r || r->mesh != "box")
        continue;
      if (!overlaps(shape, boundsMin, boundsMax)) continue;
      const bool floor = top_of(shape) <= floorTop;
      // With floorTop at 0.5, a box whose top is at 0.2 becomes floor, a solid one reaching 3
      // blocks, and a mesh of that height without a solid collider is left out.
      if (floor || solid) g.add_box(shape, !floor);
    }
  }
  return g;
}

namespace {

bool read_file(const std::filesystem::path& path, std::vector<unsigned char>& out) {
  std::ifstream in(path, std::ios::binary);
  if (!in) return false;
  out.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
  return !in.bad();
}

}  // namespace

void NavMeshSurface::on_enable() {
  const auto t0 = std::chrono::steady_clock::now();
  // Needed even when a baked file is used, since the file is checked against the hash of this
  // geometry.
  const NavGeometry g = gather();
  const std::pair<Vec3, Vec3> bounds{boundsMin, boundsMax};
  std::unique_ptr<NavMesh> mesh;
  loaded_baked_ = false;
  if (!bakedMesh.empty()) {
    const std::filesystem::path file = world().config().content_dir / bakedMesh;
    std::vector<unsigned char> bytes;
    // Stands if the file cannot be read; load replaces it with its own reason.
    std::string why = "it cannot be read";
    if (read_file(file, bytes))
      mesh = NavMesh::load(bytes, g.hash(settings(), bounds), settings(), &why);
    if (!mesh)
      Log::warning("{}: the baked mesh {} is not used ({}); building the mesh", object().path(),
                   file.string(), why);
    loaded_baked_ = mesh != nullptr;
  }
  if (!mesh) mesh = NavMesh::build(g, settings(), &error_, &bounds);
  // Covers gathering and any failed load as well as the build.
  build_ms_ =
      std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - t0).count();
  built_ = mesh != nullptr;
  if (!mesh) {
    Log::error("{}: the navigation mesh cannot be built: {}", object().path(), error_);
    // Without this the service could go on using a mesh set earlier.
    world().system<Navigation>().clear_mesh();
    return;
  }
  error_.clear();
  Log::info("{}: navigation mesh of {} polygons ({}) in {:.1f} ms", object().path(),
            mesh->polygon_count(), loaded_baked_ ? "baked" : "built", build_ms_);
  // Comes after the log line, which still reads the mesh that is moved away here.
  world().system<Navigation>().set_mesh(std::move(mesh));
}

// Returns an empty string on success and the reason otherwise. It builds anew without looking at
// an existing file.
std::string NavMeshSurface::bake() const {
  if (bakedMesh.empty()) return "bakedMesh is not set";
  const NavGeometry g = gather();
  const std::pair<Vec3, Vec3> bounds{boundsMin, boundsMax};
  std::string error;
  std::unique_ptr<NavMesh> mesh = NavMesh::build(g, settings(), &error, &bounds);
  if (!mesh) return error;
  const std::vector<unsigned char> bytes = mesh->save(g.hash(settings(), bounds));
  const std::filesystem::path file = world().config().content_dir / bakedMesh;
  std::error_code ec;
  // The error code is not examined: if the folder is missing, the stream fails to open and the
  // check below reports it.
  std::filesystem::create_directories(file.parent_path(), ec);
  std::ofstream out(file, std::ios::binary | std::ios::trunc);
  out.write(reinterpret_cast<const char*>(bytes.data()), std::streamsize(bytes.size()));
  out.close();
  // Tested after close, so that a failure to flush the last bytes is noticed too.
  if (!out) return "cannot write " + file.string();
  Log::info("{}: baked {} polygons into {}", object().path(), mesh->polygon_count(), file.string());
  return {};
}

void NavMeshSurface::on_disable() {
  if (Navigation* nav = world().find_system<Navigation>()) nav->clear_mesh();
}

WH_REGISTER_COMPONENT(NavMeshSurface)

}  // namespace wh
