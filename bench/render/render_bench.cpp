// Whole frames offscreen at 1280 x 720 on the machine's OpenGL (Mesa's
// software rasteriser here): a town of 2,000 primitives with a sun, point
// lights, fog, smoke and skid marks, a minimap camera drawn into a render
// texture, and 100 UI elements over it, at quality 0 (what the game plays at)
// and 5 (the menu's high setting). Each iteration is one world frame and a
// glFinish, timed by hand; the counters give the median and the 99th
// percentile. A second benchmark times opening the display and the first
// frame (without building the scene). `render_world_frame` draws level 1's first view of the
// game's World template, `render_world_frame_x10` the same view with nine more copies of the
// world out of sight.
#include <benchmark/benchmark.h>
#include <stdlib.h>
#include <time.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "platform/core/log.hpp"
#include "platform/core/world.hpp"
#include "platform/physics/box_collider.hpp"
#include "platform/render/camera.hpp"
#include "platform/render/light.hpp"
#include "platform/render/mesh_renderer.hpp"
#include "platform/render/particle_emitter.hpp"
#include "platform/render/render_settings.hpp"
#include "platform/render/render_texture.hpp"
#include "platform/render/renderer.hpp"
#include "platform/render/skid_marks.hpp"
#include "platform/ui/button.hpp"
#include "platform/ui/canvas.hpp"
#include "platform/ui/image.hpp"
#include "platform/ui/raw_image.hpp"
#include "platform/ui/text.hpp"
#include "platform/ui/ui.hpp"
#include "platform/ui/ui_rect.hpp"

namespace fs = std::filesystem;

namespace wh {
namespace {

using Clock = std::chrono::steady_clock;
constexpr int PRIMITIVES = 2000;
constexpr int UI_ELEMENTS = 100;

// CPU time of every thread of the process so far.
double process_cpu_ms() {
  timespec t{};
  clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &t);
  return double(t.tv_sec) * 1e3 + double(t.tv_nsec) * 1e-6;
}

double ms_since(Clock::time_point t) {
  return std::chrono::duration<double, std::milli>(Clock::now() - t).count();
}

fs::path content_dir() {
  if (const char* c = std::getenv("WH_CONTENT_DIR"); c && *c) return c;
  return WH_SOURCE_CONTENT;
}

class BenchScene {
 public:
  BenchScene() {
    std::string pattern = (fs::temp_directory_path() / "wh-render-bench-XXXXXX").string();
    if (!mkdtemp(pattern.data())) std::abort();
    data_dir_ = pattern;
    Log::set_stderr(false);
    WorldConfig config;
    config.content_dir = content_dir();
    config.data_dir = data_dir_;
    world_ = std::make_unique<World>(config);
  }
  ~BenchScene() {
    world_.reset();
    std::error_code ec;
    fs::remove_all(data_dir_, ec);
  }
  World& world() { return *world_; }
  Renderer& renderer() { return world_->system<Renderer>(); }

  bool open(int quality, std::string* error) {
    world_->app().quality_level = quality;
    DisplayOptions o;
    o.mode = DisplayMode::Offscreen;
    return renderer().open(o, error);
  }

  void build() {
    build_world();
    build_ui();
  }
  // Level 1's chase camera behind the car at its start, over `copies` of the World
  // template; the copies after the first stand far beyond the far plane.
  bool build_game_world(int copies) {
    (void)BoxCollider::static_type();  // the template's colliders come with it
    for (int i = 0; i < copies; ++i) {
      Object* w = world_->instantiate("World");
      if (!w) return false;
      w->node().set_position({5000.0f * float(i), 0, 0});
    }
    Object* cam = world_->create_object("CarCam");
    cam->node().set_position({-77.0f, 3.5f, -259.0f});
    cam->node().look_at({-77.0f, 1.5f, -245.0f});
    auto* c = cam->add_component<Camera>();
    c->fieldOfView = 60;
    return true;
  }
  // Rain round the camera: `count` falling drops alive at any time.
  void add_rain(int count) {
    Object* cloud = world_->create_object("Rain");
    cloud->node().set_position({-77.0f, 12.0f, -240.0f});
    cloud->node().set_euler({90, 0, 0});  // forward is down
    auto* rain = cloud->add_component<ParticleEmitter>();
    rain->maxParticles = count;
    rain->startLifetime = 1.0f;
    rain->rateOverTime = float(count) / rain->startLifetime;
    rain->startSpeed = 10;
    rain->spreadAngle = 60;
    rain->startSize = 0.06f;
    rain->gravityModifier = 1;
    rain->startColor = {0.75f, 0.8f, 0.9f, 0.5f};
    rain->streak = 0.03f;
  }
  // Level 9's rain at its heaviest (tools/gen_level9.py): two clouds of
  // fast, larger drops, both over the view.
  void add_storm() {
    for (float dx : {-6.0f, 6.0f}) {
      Object* cloud = world_->create_object("Storm");
      cloud->node().set_position({-77.0f + dx, 22.0f, -236.0f});
      cloud->node().set_euler({90, 0, 0});
      auto* rain = cloud->add_component<ParticleEmitter>();
      rain->startSpeed = 24;
      rain->startColor = {0.85f, 0.88f, 0.96f, 0.9f};
      rain->rateOverTime = 360;
      rain->startLifetime = 0.95f;
      rain->startSize = 0.3f;
      rain->maxParticles = 360;
      rain->spreadAngle = 55;
      rain->gravityModifier = 1;
      rain->streak = 0.03f;
    }
  }
  int primitives() const { return primitives_; }
  int ui_elements() const { return ui_elements_; }

  double frame() {
    const auto t = Clock::now();
    world_->step(1.0f / 60.0f);
    renderer().finish();
    return ms_since(t);
  }

 private:
  Object* shape(const char* mesh, Vec3 pos, Vec3 scale, Color color, Object* parent = nullptr) {
    Object* o = world_->create_object(mesh, parent);
    o->node().set_local_position(pos);
    o->node().set_local_scale(scale);
    auto* m = o->add_component<MeshRenderer>();
    m->mesh = mesh;
    m->color = color;
    ++primitives_;
    return o;
  }

  float rnd() { return world_->random().value(); }

  void build_world() {
    Object* cam = world_->create_object("Cam");
    cam->node().set_local_position({0, 30, -60});
    cam->node().set_local_euler({25, 0, 0});
    auto* c = cam->add_component<Camera>();
    c->farClipPlane = 600;
    c->backgroundColor = {0.7f, 0.78f, 0.85f, 1};
    Object* sun = world_->create_object("Sun");
    sun->node().set_local_euler({50, -30, 0});
    sun->add_component<Light>()->intensity = 1.1f;
    auto* rs = world_->create_object("Settings")->add_component<RenderSettings>();
    rs->fog = true;
    rs->fogColor = c->backgroundColor;
    rs->fogStartDistance = 80;
    rs->fogEndDistance = 500;

    Object* ground = shape("plane", {0, 0, 0}, {1200, 1, 800}, {0.35f, 0.55f, 0.3f, 1});
    ground->get_component<MeshRenderer>()->blobShadow = false;
    // Blocks of buildings with roads between them.
    for (int i = 0; i < 20; ++i) {
      shape("box", {-200 + i * 20.0f, 0.02f, 100}, {8, 0.05f, 400}, {0.25f, 0.25f, 0.27f, 1});
      shape("box", {0, 0.02f, -100 + i * 20.0f}, {400, 0.05f, 8}, {0.25f, 0.25f, 0.27f, 1});
    }
    for (int x = 0; x < 20; ++x)
      for (int z = 0; z < 20; ++z) {
        const float h = 4 + rnd() * 20;
        shape("box", {-190 + x * 20.0f, h / 2, -90 + z * 20.0f}, {10, h, 10},
              {0.5f + rnd() * 0.4f, 0.5f + rnd() * 0.3f, 0.45f + rnd() * 0.3f, 1});
      }
    // Trees: trunk and crown.
    for (int i = 0; i < 300; ++i) {
      const Vec3 p{-300 + rnd() * 600, 0, -150 + rnd() * 150};
      shape("cylinder", p + Vec3(0, 1.5f, 0), {0.5f, 3, 0.5f}, {0.4f, 0.28f, 0.15f, 1});
      Object* crown = shape("sphere", p + Vec3(0, 4, 0), {3, 3, 3}, {0.15f, 0.45f, 0.15f, 1});
      crown->get_component<MeshRenderer>()->blobShadow = false;
    }
    // Cars: body, cabin and four wheels.
    for (int i = 0; i < 80; ++i) {
      Object* car = world_->create_object("Car");
      car->node().set_local_position({-190 + (i % 20) * 20.0f + 4, 0, -100 + (i / 20) * 40.0f});
      car->node().set_local_euler({0, rnd() * 360, 0});
      const Color paint{rnd(), rnd(), rnd(), 1};
      shape("box", {0, 0.8f, 0}, {1.8f, 0.7f, 4.2f}, paint, car);
      shape("box", {0, 1.45f, -0.2f}, {1.6f, 0.6f, 2.2f}, paint * 0.8f, car);
      for (int w = 0; w < 4; ++w) {
        Object* wheel = shape("cylinder", {w % 2 ? 0.9f : -0.9f, 0.4f, w / 2 ? 1.4f : -1.4f},
                              {0.8f, 0.3f, 0.8f}, {0.1f, 0.1f, 0.1f, 1}, car);
        wheel->node().set_local_euler({0, 0, 90});
      }
    }
    // People, cones and lamp posts until the count is reached.
    for (int i = 0; primitives_ < PRIMITIVES; ++i) {
      const Vec3 p{-200 + rnd() * 400, 0, -100 + rnd() * 200};
      switch (i % 3) {
        case 0:
          shape("capsule", p + Vec3(0, 0.9f, 0), {0.5f, 0.9f, 0.5f}, {0.8f, 0.6f, 0.5f, 1});
          break;
        case 1:
          shape("cone", p + Vec3(0, 0.4f, 0), {0.5f, 0.8f, 0.5f}, {1, 0.5f, 0, 1});
          break;
        default:
          shape("cylinder", p + Vec3(0, 3, 0), {0.2f, 6, 0.2f}, {0.3f, 0.3f, 0.3f, 1});
      }
    }
    for (int i = 0; i < 4; ++i) {
      Object* lamp = world_->create_object("Lamp");
      lamp->node().set_local_position({-30 + i * 20.0f, 3, -20});
      auto* l = lamp->add_component<Light>();
      l->lightType = "Point";
      l->color = {1, 0.8f, 0.5f, 1};
      l->intensity = 4;
      l->range = 12;
    }
    Object* exhaust = world_->create_object("Exhaust");
    exhaust->node().set_local_position({0, 1, -20});
    exhaust->node().set_local_euler({-60, 180, 0});
    auto* smoke = exhaust->add_component<ParticleEmitter>();
    smoke->rateOverTime = 25;
    smoke->startSpeed = 3;
    smoke->startColor = {0.5f, 0.5f, 0.5f, 0.6f};
    auto* skids = world_->create_object("Skids")->add_component<SkidMarks>();
    int last = -1;
    for (int i = 0; i < 400; ++i)
      last = skids->AddSkidMark({std::sin(i * 0.05f) * 10, 0, -30 + i * 0.25f}, {0, 1, 0}, 0.8f,
                                i % 100 == 0 ? -1 : last);
    Object* map_view = world_->create_object("MapView");
    map_ = map_view->add_component<RenderTexture>();
    Object* map_cam = world_->create_object("MapCam");
    map_cam->node().set_local_position({0, 150, 0});
    map_cam->node().set_local_euler({90, 0, 0});
    auto* mc = map_cam->add_component<Camera>();
    mc->orthographic = true;
    mc->orthographicSize = 80;
    mc->targetTexture = map_;
  }

  Object* ui_object(const char* name, Object* parent, Vec2 anchor, Vec2 size, Vec2 offset) {
    Object* o = world_->create_object(name, parent);
    o->node().set_local_position({offset, 0});
    auto* r = o->add_component<UiRect>();
    r->anchorMin = r->anchorMax = anchor;
    r->sizeDelta = size;
    return o;
  }

  void build_ui() {
    Object* canvas = world_->create_object("Canvas");
    canvas->add_component<Canvas>();
    Object* map = ui_object("Map", canvas, {1, 1}, {240, 240}, {-130, -130});
    map->add_component<RawImage>()->texture = map_;
    ++ui_elements_;
    // A row of buttons, a column of labels, a panel of icons and fills.
    for (int i = 0; ui_elements_ < UI_ELEMENTS; ++i) {
      const int kind = i % 4;
      Object* o = ui_object("E", canvas, {0, 0}, {110, 44},
                            {70 + float(i % 10) * 120, 40 + float(i / 10) * 60});
      if (kind == 0) {
        o->add_component<Image>()->color = {0.1f, 0.1f, 0.1f, 0.6f};
      } else if (kind == 1) {
        auto* t = o->add_component<Text>();
        t->text = "Level " + std::to_string(i);
        t->fontSize = 22;
        t->color = {1, 1, 1, 1};
      } else if (kind == 2) {
        auto* im = o->add_component<Image>();
        im->picture = "circle";
        o->add_component<Button>();
        ++ui_elements_;
      } else {
        auto* im = o->add_component<Image>();
        im->imageType = "Filled";
        im->fillAmount = 0.7f;
        im->color = {0.2f, 0.8f, 0.3f, 0.8f};
      }
      ++ui_elements_;
    }
  }

  fs::path data_dir_;
  std::unique_ptr<World> world_;
  RenderTexture* map_ = nullptr;
  int primitives_ = 0;
  int ui_elements_ = 0;
};

double percentile(std::vector<double> v, double p) {
  if (v.empty()) return 0;
  std::sort(v.begin(), v.end());
  const size_t i = std::min(v.size() - 1, size_t(p * double(v.size() - 1) + 0.5));
  return v[i];
}

// Every timed frame of a benchmark, over the library's trial runs too, so the
// percentiles rest on more frames than the last run holds.
std::vector<double>& frame_times(int quality) {
  static std::vector<double> times[6];
  return times[quality];
}

void render_frames(benchmark::State& state, int quality) {
  BenchScene scene;
  std::string error;
  if (!scene.open(quality, &error)) {
    state.SkipWithError(error.c_str());
    return;
  }
  scene.build();
  for (int i = 0; i < 10; ++i) scene.frame();  // uploads, shader builds, caches
  std::vector<double>& times = frame_times(quality);
  for (auto _ : state) times.push_back(scene.frame());
  const RenderStats& s = scene.renderer().stats();
  state.counters["frames"] = double(times.size());
  state.counters["median_ms"] = percentile(times, 0.5);
  state.counters["p99_ms"] = percentile(times, 0.99);
  state.counters["primitives"] = scene.primitives();
  state.counters["ui_elements"] = scene.ui_elements();
  state.counters["drawn"] = s.instances_drawn;
  state.counters["draw_calls"] = s.draw_calls;
  state.counters["scene_px"] = double(s.scene_width) * s.scene_height;
  state.counters["msaa"] = s.msaa_samples;
  state.counters["shadow_map"] = s.shadow_map_size;
}

void render_2k_primitives_q0(benchmark::State& state) {
  render_frames(state, 0);
}
void render_2k_primitives_q5(benchmark::State& state) {
  render_frames(state, 5);
}
// Plain names: the Time column is wall time per frame already, and fixed
// iteration counts or manual time would add suffixes to the names.
BENCHMARK(render_2k_primitives_q0)->Unit(benchmark::kMillisecond);
BENCHMARK(render_2k_primitives_q5)->Unit(benchmark::kMillisecond);

void render_world_frames(benchmark::State& state, int copies, int rain = 0, int quality = 0) {
  BenchScene scene;
  std::string error;
  if (!scene.open(quality, &error)) {
    state.SkipWithError(error.c_str());
    return;
  }
  if (!scene.build_game_world(copies)) {
    state.SkipWithError("the World template did not load");
    return;
  }
  if (rain > 0) scene.add_rain(rain);
  if (rain < 0) scene.add_storm();
  for (int i = 0; i < 90; ++i) scene.frame();  // the rain is fully there after a second
  std::vector<double> times;
  const double cpu_start = process_cpu_ms();
  for (auto _ : state) times.push_back(scene.frame());
  const double cpu_per_frame =
      (process_cpu_ms() - cpu_start) / double(std::max<size_t>(1, times.size()));
  // WH_BENCH_SHOTS=DIR keeps each view's last frame as DIR/<benchmark>.png, to look at.
  if (const char* dir = std::getenv("WH_BENCH_SHOTS"); dir && *dir)
    scene.renderer().save_screenshot(fs::path(dir) / ("world_x" + std::to_string(copies) + "_rain" +
                                                      std::to_string(rain) + "_q" +
                                                      std::to_string(quality) + ".png"));
  const RenderStats& s = scene.renderer().stats();
  state.counters["median_ms"] = percentile(times, 0.5);
  state.counters["p99_ms"] = percentile(times, 0.99);
  state.counters["objects"] = double(scene.world().object_count());
  state.counters["drawn"] = s.instances_drawn;
  state.counters["draw_calls"] = s.draw_calls;
  state.counters["particles"] = s.particles_drawn;
  // The work of every thread, the rasteriser's too: on a loaded machine the wall time
  // shows the load, this the frame's cost.
  state.counters["all_cpu_ms"] = cpu_per_frame;
  state.counters["shadow_map"] = s.shadow_map_size;
}

void render_world_frame(benchmark::State& state) {
  render_world_frames(state, 1);
}
void render_world_frame_x10(benchmark::State& state) {
  render_world_frames(state, 10);
}
BENCHMARK(render_world_frame)->Unit(benchmark::kMillisecond);
BENCHMARK(render_world_frame_x10)->Unit(benchmark::kMillisecond);
// The same view in the rain: 10,000 drops.
void render_world_frame_rain_10k(benchmark::State& state) {
  render_world_frames(state, 1, 10000);
}
BENCHMARK(render_world_frame_rain_10k)->Unit(benchmark::kMillisecond);
// The same view under level 9's storm.
void render_world_frame_storm(benchmark::State& state) {
  render_world_frames(state, 1, -1);
}
BENCHMARK(render_world_frame_storm)->Unit(benchmark::kMillisecond);

// The same view at the highest quality (full scale, shadow map, anti-aliasing).
void render_world_frame_q5(benchmark::State& state) {
  render_world_frames(state, 1, 0, 5);
}
BENCHMARK(render_world_frame_q5)->Unit(benchmark::kMillisecond);
// And at 4: the smoothing pass over the shadowed scene.
void render_world_frame_q4(benchmark::State& state) {
  render_world_frames(state, 1, 0, 4);
}
BENCHMARK(render_world_frame_q4)->Unit(benchmark::kMillisecond);

// Opening the offscreen display (SDL video, the OpenGL context, shaders) and
// drawing the first frame of the same scene (font baking, uploads). Building
// the scene's 2,000 objects in between is the world's work, not the
// renderer's: it is left out of the time and shown on its own (build_ms).
void render_start_and_first_frame(benchmark::State& state) {
  std::vector<double> open_ms, first_ms, build_ms;
  for (auto _ : state) {
    BenchScene scene;
    const auto t = Clock::now();
    std::string error;
    if (!scene.open(0, &error)) {
      state.SkipWithError(error.c_str());
      return;
    }
    open_ms.push_back(ms_since(t));
    const auto b = Clock::now();
    scene.build();
    build_ms.push_back(ms_since(b));
    first_ms.push_back(scene.frame());
    state.SetIterationTime((open_ms.back() + first_ms.back()) / 1000.0);
  }
  state.counters["build_ms"] = percentile(build_ms, 0.5);
  // The first run also bakes the font atlases, which later runs share.
  state.counters["open_cold_ms"] = open_ms.front();
  state.counters["first_frame_cold_ms"] = first_ms.front();
  state.counters["open_ms"] = percentile(open_ms, 0.5);
  state.counters["first_frame_ms"] = percentile(first_ms, 0.5);
}
BENCHMARK(render_start_and_first_frame)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond)
    ->Iterations(5);

}  // namespace
}  // namespace wh
