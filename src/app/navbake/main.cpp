// navbake: bakes the navigation meshes of the content's surfaces into the
// files their `bakedMesh` names, so that a tour loads its mesh instead of
// building it. Run it after the zoo's scenery or a surface changes:
//
//   navbake [CONTENT_DIR] [SCENE]     (defaults: the source tree's content, GamePlay)
#include <cstdio>
#include <set>
#include <string>
#include <vector>

#include "platform/core/log.hpp"
#include "platform/core/world.hpp"
#include "platform/nav/nav_mesh_surface.hpp"

int main(int argc, char** argv) {
  using namespace wh;
  const std::string content = argc > 1 ? argv[1] : WH_SOURCE_CONTENT_DIR;
  const std::string scene = argc > 2 ? argv[2] : "GamePlay";
  World world(WorldConfig{content, "/tmp", 1, true});
  std::string error;
  if (!world.load_scene_now(scene, &error)) {
    std::fprintf(stderr, "navbake: %s\n", error.c_str());
    return 1;
  }
  // The tours' surfaces sit in level roots that are otherwise built only when played.
  if (!world.build_all_deferred(&error)) {
    std::fprintf(stderr, "navbake: %s\n", error.c_str());
    return 1;
  }
  std::vector<NavMeshSurface*> surfaces;
  for (Object* r : world.roots()) r->get_components_in_children(surfaces, true);
  std::set<std::string> done;
  int failures = 0;
  for (NavMeshSurface* s : surfaces) {
    if (s->bakedMesh.empty() || !done.insert(s->bakedMesh).second) continue;
    const std::string why = s->bake();
    if (!why.empty()) {
      std::fprintf(stderr, "navbake: %s: %s\n", s->object().path().c_str(), why.c_str());
      ++failures;
    } else {
      std::printf("baked %s\n", s->bakedMesh.c_str());
    }
  }
  if (done.empty())
    std::fprintf(stderr, "navbake: no surface in %s names a baked mesh\n", scene.c_str());
  return failures || done.empty() ? 1 : 0;
}
