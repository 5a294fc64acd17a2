// The frames of a hunt: the gun aiming along its turning parent with the
// magazine loaded, and the gun firing every frame (a ray cast each time)
// while the darted deer bolts, falls and lies under its close-up camera.
#include <benchmark/benchmark.h>

#include <cmath>
#include <cstdio>

#include "missions/gun_controller.hpp"
#include "platform/core/log.hpp"
#include "platform/core/world.hpp"
#include "support/allocation_counter.hpp"

namespace wh {
namespace {

// Components refer to objects by scene path, so renaming one means changing both places. The deer
// starts on its path's first point, 12 units along z from Aim and within the ShootRange of 120.
constexpr const char* SCENE = R"({"objects": [
  {"name": "Ground", "position": [0, -0.5, 0], "scale": [200, 1, 200],
   "components": [{"type": "BoxCollider"}]},
  {"name": "Aim", "position": [0, 1.6, 0], "children": [
    {"name": "Gun", "components": [
      {"type": "Animator", "controller": "weapon"},
      {"type": "AudioSource", "playOnAwake": false},
      {"type": "GunController", "ShootRange": 120, "NoOfBulletsbullets": 1000000,
       "BulletsinMag": 1000000, "perMagzineBullets": 2, "Muzzle": "Aim/Gun/Muzzle",
       "Fireclip": "dart", "Reloadclip": "reload", "FireBtn": "Hud/Fire", "ReloadBtn": "Hud/Reload",
       "NoOfBulletsbulletstext": "Hud/Total", "RemainingBullettext": "Hud/Remaining",
       "anim": "Aim/Gun", "MyAudio": "Aim/Gun", "Injection": "Dart"}],
     "children": [{"name": "Muzzle", "active": false}]}]},
  {"name": "Hud", "components": [{"type": "Canvas"}], "children": [
    {"name": "Fire"}, {"name": "Reload", "active": false},
    {"name": "Total", "components": [{"type": "Text"}]},
    {"name": "Remaining", "components": [{"type": "Text"}]}]},
  {"name": "DeerPath", "components": [{"type": "WaypointPath", "loop": false,
    "points": [[0, 0, 12], [4, 0, 20], [8, 0, 40]]}]},
  {"name": "Deer", "template": "Deer", "position": [0, 0, 12], "components": [
    {"type": "WaypointMover", "enabled": false, "path": "DeerPath", "speed": 5},
    {"type": "AnimalAI", "MyCam": "DeerCam", "NextTaskGenerator": "NextTask"}]},
  {"name": "DeerCam", "active": false, "position": [-6, 2, 20],
   "components": [{"type": "Camera", "depth": 2}]},
  {"name": "NextTask", "active": false}]})";

// Check ok before calling turn or measure: it is true only when the scene loaded and the gun was
// found, and otherwise aim or gun may be null.
struct Hunt {
  Hunt() : world(WorldConfig{WH_CONTENT_DIR, "/tmp", 1, true}) {
    Log::set_stderr(false);
    std::string error;
    ok = world.load_scene_text(SCENE, "bench", &error);
    if (!ok) std::fprintf(stderr, "%s\n", error.c_str());
    if (!ok) return;
    aim = world.find("Aim");
    Object* g = aim ? aim->find_child("Gun") : nullptr;
    gun = g ? g->get_component<GunController>() : nullptr;
    ok = gun != nullptr;
    if (!ok) std::fprintf(stderr, "no gun\n");
    if (!ok) return;
    world.step(1.0f / 60);
  }
  // Swings the parent by a frame-based angle, so each run repeats the same motion: frame 0 gives
  // (0, 3, 0), x repeats about every 126 frames and y about every 209.
  void turn(int frame) {
    aim->node().set_local_euler(
        {2.0f * std::sin(frame * 0.05f), 3.0f * std::cos(frame * 0.03f), 0});
  }
  World world;
  // Both pointers refer to objects of the world above and are not owned here.
  Object* aim = nullptr;
  GunController* gun = nullptr;
  bool ok = false;
};

void measure(benchmark::State& state, Hunt& h, bool fire) {
  const long long before = bench::allocation_count();
  long frames = 0;
  for (auto _ : state) {
    // Turning comes first, so the shot and the step both see this frame's aim.
    h.turn(int(frames));
    if (fire) h.gun->Fire();
    h.world.step(1.0f / 60);
    ++frames;
  }
  // The count covers turning, firing and stepping together; 500 allocations over 1000 frames would
  // give 0.5.
  state.counters["allocs_per_frame"] =
      benchmark::Counter(double(bench::allocation_count() - before) / double(frames));
}

void hunt_aiming_frame(benchmark::State& state) {
  Hunt h;
  if (!h.ok) return state.SkipWithError("scene refused");
  // One second of frames passes untimed before measuring, with no shot fired.
  for (int i = 0; i < 60; ++i) h.world.step(1.0f / 60);
  measure(state, h, false);
}

void hunt_shooting_frame(benchmark::State& state) {
  Hunt h;
  if (!h.ok) return state.SkipWithError("scene refused");
  // Aim sits at height 1.6, so this points it slightly down, 0.6 over 12 units, at the deer's
  // starting place. The first turn in measure replaces this rotation.
  h.aim->node().look_at({0, 1.0f, 12});
  h.gun->Fire();
  for (int i = 0; i < 90; ++i) h.world.step(1.0f / 60);  // darted, bolted, fallen: close-up on
  // Without a hit and an active close-up camera, the timed frames would measure a different scene,
  // so the run is skipped.
  if (!h.gun->Hited || !h.world.find("DeerCam")->active_self())
    return state.SkipWithError("the deer was not darted");
  measure(state, h, true);
}

BENCHMARK(hunt_aiming_frame)->Name("hunt_aiming_frame");
BENCHMARK(hunt_shooting_frame)->Name("hunt_shooting_frame");

}  // namespace
}  // namespace wh
