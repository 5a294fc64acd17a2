/*
 * Takes the world's render components to the screen. render() advances the emitters, then
 * draw_frame() gathers the draw items once, draws the render textures, the main view and the
 * overlays, and shows the result. The main view and the overlays end up in `present`, which
 * read_frame() can read back later. GL objects live from start_gpu() to stop_gpu(); without a GPU
 * the emitters still advance, but nothing is drawn.
 */
#include "platform/render/renderer.hpp"

#include <SDL2/SDL.h>

#include <algorithm>
#include <cmath>
#include <unordered_map>

#include "platform/anim/animator_system.hpp"
#include "platform/core/log.hpp"
#include "platform/core/world.hpp"
#include "platform/render/blob_pass.hpp"
#include "platform/render/camera.hpp"
#include "platform/render/display.hpp"
#include "platform/render/frame_target.hpp"
#include "platform/render/gl.hpp"
#include "platform/render/image_file.hpp"
#include "platform/render/light.hpp"
#include "platform/render/mesh_pass.hpp"
#include "platform/render/mesh_renderer.hpp"
#include "platform/render/overlay_pass.hpp"
#include "platform/render/particle_emitter.hpp"
#include "platform/render/particle_pass.hpp"
#include "platform/render/post_pass.hpp"
#include "platform/render/quality.hpp"
#include "platform/render/render_scene.hpp"
#include "platform/render/render_settings.hpp"
#include "platform/render/render_texture.hpp"
#include "platform/render/shadow_map.hpp"
#include "platform/render/skid_pass.hpp"
#include "platform/render/texture_store.hpp"

namespace wh {
namespace {

constexpr Vec3 DEFAULT_AMBIENT{0.42f, 0.44f, 0.5f};

// The generation is part of the key, so a render texture in a reused slot does not pick up the
// target of the one before it.
uint64_t slot_key(SlotId id) {
  return (uint64_t(id.index) << 32) | id.generation;
}

}  // namespace

Color FrameImage::pixel(int x, int y) const {
  if (x < 0 || y < 0 || x >= width || y >= height) return Color(0);
  // Four bytes a pixel, row after row from the top: in an image 10 wide, pixel (3, 2) starts at (2
  // * 10 + 3) * 4 = 92.
  const size_t i = (size_t(y) * size_t(width) + size_t(x)) * 4;
  return Color(rgba[i], rgba[i + 1], rgba[i + 2], rgba[i + 3]) / 255.0f;
}

struct Renderer::Impl {
  explicit Impl(World& w) : world(w) { scene.set_move_sink(w.open_move_sink()); }

  // The GPU side of one render texture. gl_texture remembers which GL texture `texture` was
  // adopted from, so a remade target can be noticed, and `owner` tells when the entry can go.
  struct TargetEntry {
    std::unique_ptr<FrameTarget> target = std::make_unique<FrameTarget>();
    TextureId texture = 0;
    uint32_t gl_texture = 0;
    SlotId owner;
  };
  struct Listener {
    int id;
    std::function<void(const void*)> fn;
  };
  struct OverlayEntry {
    RenderOverlay* overlay;
    int order;
  };

  bool start_gpu(std::string* error);
  void stop_gpu();
  void handle_event(const void* event);
  void gather(const QualitySettings& q);
  ViewLighting lighting_for(const Camera& cam, const QualitySettings& q) const;
  ViewSetup view_of(const Camera& cam, int target_width, int target_height) const;
  void draw_view(const Camera& cam, FrameTarget& target, bool main_view, const QualitySettings& q);
  void draw_render_textures(const QualitySettings& q);
  void draw_main(Vec2 size, const QualitySettings& q);
  void draw_overlays(Vec2 size);
  void draw_frame();

  World& world;
  Display display;
  Vec2 headless_size{1280, 720};
  RenderScene scene;
  RenderStats stats;
  bool gpu = false;
  bool software = false;
  // Set once a frame has been drawn to the end and cleared by stop_gpu(), since the pixels go with
  // the target.
  bool frame_ready = false;
  // Counts successful GPU starts, so a holder of texture ids can tell that they come from an
  // earlier context.
  uint32_t generation = 0;
  TextureStore textures;
  MeshPass meshes;
  ShadowMap shadow;
  BlobPass blobs;
  ParticlePass particles;
  SkidPass skids;
  OverlayPass overlay;
  PostPass post;
  FrameTarget scene_target, resolve_target, present;
  std::unordered_map<uint64_t, TargetEntry> render_targets;
  std::vector<Listener> listeners;
  int next_listener = 1;
  std::function<void()> fullscreen_toggle;
  std::vector<OverlayEntry> overlays;
  // Members rather than locals so that their memory is reused from frame to frame.
  std::vector<DrawItem> items;
  std::vector<Vec4> view_spheres;
};

bool Renderer::Impl::start_gpu(std::string* error) {
  std::string why;
  // Stops at the first pass that fails, with its reason in `why`; stop_gpu() then releases
  // whatever had started.
  if (!meshes.start(&why) || !blobs.start(&why) || !particles.start(&why) || !skids.start(&why) ||
      !overlay.start(&why) || !post.start(&why)) {
    const std::string what = "no OpenGL renderer: " + why;
    Log::error("{}", what);
    if (error) *error = what;
    stop_gpu();
    return false;
  }
  textures.start();
  software = display.software();
  // The primitive meshes wind clockwise seen from outside. With GL's counter-clockwise default,
  // culling would remove the sides that face the camera.
  glFrontFace(GL_CW);
  glCullFace(GL_BACK);
  gpu = true;
  ++generation;
  return true;
}

void Renderer::Impl::stop_gpu() {
  // Releasing GL objects needs the context, which goes with the display. That is also why close()
  // calls this before it closes the display.
  if (!display.is_open()) return;
  render_targets.clear();
  textures.release_all();
  meshes.release();
  shadow.release();
  blobs.release();
  particles.release();
  skids.release();
  overlay.release();
  post.release();
  scene_target.release();
  resolve_target.release();
  present.release();
  gpu = false;
  frame_ready = false;
}

void Renderer::Impl::handle_event(const void* event) {
  const SDL_Event& e = *static_cast<const SDL_Event*>(event);
  if (e.type == SDL_QUIT) world.app().quit_requested = true;
  // Repeats are ignored, or holding the key down would keep switching between window and
  // fullscreen.
  if (e.type == SDL_KEYDOWN && !e.key.repeat) {
    const SDL_Keycode k = e.key.keysym.sym;
    if (k == SDLK_F11 || (k == SDLK_RETURN && (e.key.keysym.mod & KMOD_ALT))) {
      if (fullscreen_toggle)
        fullscreen_toggle();
      else
        display.set_fullscreen(!display.fullscreen());
    }
  }
  // Listeners get every event, including those already acted on above.
  for (size_t i = 0; i < listeners.size(); ++i) listeners[i].fn(event);
}

namespace {

// A sphere round everything a camera can see (its frustum's corners); false if its
// projection cannot be inverted.
bool view_sphere(const Camera& cam, Vec4& out) {
  const Mat4 inv = glm::inverse(cam.view_projection());
  Vec3 corners[8];
  Vec3 centre(0.0f);
  for (int i = 0; i < 8; ++i) {
    // The bits of i choose the corner of the clip cube: i = 5 is (1, -1, 1). The inverse matrix
    // takes it back to the world after the division by w.
    const Vec4 p = inv * Vec4(i & 1 ? 1 : -1, i & 2 ? 1 : -1, i & 4 ? 1 : -1, 1);
    // Negated so that a NaN w fails as well as one near zero.
    if (!(std::abs(p.w) > 1e-12f)) return false;
    corners[i] = Vec3(p) / p.w;
    centre += corners[i] / 8.0f;
  }
  float r = 0;
  for (const Vec3& c : corners) r = std::max(r, glm::length(c - centre));
  // r alone is not enough: std::max keeps its first argument when the second is NaN, so bad
  // corners can leave r at 0. A component that is not finite spoils the sum of the centre.
  if (!std::isfinite(r) || !std::isfinite(centre.x + centre.y + centre.z)) return false;
  out = Vec4(centre, r);
  return true;
}

}  // namespace

void Renderer::Impl::gather(const QualitySettings& q) {
  items.clear();
  // Must come before mesh_bounds() is read below, since added and moved meshes get their spheres
  // here.
  scene.refresh_bounds(world, true);
  // Only meshes some camera may see, or whose shadow may fall into the main view: the
  // shadow pass takes casters up to its depth towards the sun beyond its region.
  std::vector<Vec4>& views = view_spheres;
  views.clear();
  bool cull = true;
  for (const Camera* cam : scene.cameras()) {
    Vec4 v;
    if (!view_sphere(*cam, v)) {
      // A view that cannot be bounded might show anything, so one such camera turns culling off
      // for the whole frame. With no cameras at all, culling stays on and no mesh is kept.
      cull = false;
      break;
    }
    v.w += ShadowMap::CASTER_DEPTH + q.shadow_distance;
    views.push_back(v);
  }
  const std::vector<Vec4>& bounds = scene.mesh_bounds();
  const std::vector<MeshRenderer*>& all = scene.meshes();
  for (size_t i = 0; i < all.size(); ++i) {
    if (cull) {
      const Vec4 b = bounds[i];
      bool seen = false;
      for (const Vec4& v : views) {
        const Vec3 d = Vec3(b) - Vec3(v);
        const float reach = b.w + v.w;
        // Compares squares to avoid a root: spheres of radius 2 and 10 touch up to a distance of
        // 12, so up to 144 here.
        if (glm::dot(d, d) <= reach * reach) {
          seen = true;
          break;
        }
      }
      if (!seen) continue;
    }
    const MeshRenderer* m = all[i];
    if (m->color.a <= 0) continue;
    const Mat4 model = m->node().local_to_world();
    const PrimitiveShape shape = m->shape();
    const Vec3 he = primitive_half_extents(shape);
    Vec3 half;
    // The world box from the shape's own half extents, tighter than the sphere used for culling. A
    // capsule turned a quarter round z goes from 0.5, 1, 0.5 to 1, 0.5, 0.5.
    for (int r = 0; r < 3; ++r)
      half[r] = std::abs(model[0][r]) * he.x + std::abs(model[1][r]) * he.y +
                std::abs(model[2][r]) * he.z;
    DrawItem it;
    it.model = model;
    it.color = m->color;
    it.centre = Vec3(model[3]);
    it.half = half;
    it.radius = glm::length(half);
    it.shape = shape;
    it.layer = m->object().layer();
    // A negative determinant, as from a scale of (-1, 1, 1), turns the winding round, so front and
    // back faces swap.
    it.mirrored = glm::determinant(glm::mat3(model)) < 0;
    it.cast_shadow = m->castShadows;
    it.blob = m->blobShadow;
    // An alpha a hair below 1, such as 0.9995, still counts as opaque.
    it.transparent = m->color.a < 0.999f;
    items.push_back(it);
  }
}

ViewLighting Renderer::Impl::lighting_for(const Camera& cam, const QualitySettings& q) const {
  ViewLighting l;
  const RenderSettings* rs = scene.settings();
  l.ambient = rs ? Vec3(rs->ambientLight) : DEFAULT_AMBIENT;
  if (rs && rs->fog) {
    l.fog = {rs->fogStartDistance, rs->fogEndDistance, 1.0f};
    l.fog_color = Vec3(rs->fogColor);
  }
  if (const Light* sun = scene.sun()) {
    l.sun_dir = glm::normalize(sun->node().forward());
    l.sun_color = sun->radiance();
  }
  // The point lights nearest to the view, as many as the quality level allows.
  const Vec3 eye = cam.node().position();
  std::vector<std::pair<float, const Light*>> near;
  for (const Light* p : scene.lights()) {
    if (p->kind() != LightType::Point || p->intensity <= 0) continue;
    // Sorts by the distance to the edge of the light's range, negative when the eye is inside it.
    // A light 30 away with range 25 scores 5 and beats one 10 away with range 2, which scores 8.
    near.push_back({glm::length(p->node().position() - eye) - p->range, p});
  }
  std::sort(near.begin(), near.end(),
            [](const auto& a, const auto& b) { return a.first < b.first; });
  // The shader's own limit holds whatever the quality level asks for.
  const int max = std::min(q.max_point_lights, shaders::MAX_POINT_LIGHTS);
  for (const auto& [_, p] : near) {
    if (l.point_count >= max) break;
    l.point_pos[l.point_count] = Vec4(p->node().position(), p->range);
    l.point_color[l.point_count] = p->radiance();
    ++l.point_count;
  }
  return l;
}

ViewSetup Renderer::Impl::view_of(const Camera& cam, int target_width, int target_height) const {
  ViewSetup v;
  // At least 1 each way, because passes divide by it.
  v.target_size = {float(std::max(1, target_width)), float(std::max(1, target_height))};
  v.view_proj = cam.view_projection();
  v.position = cam.node().position();
  v.forward = cam.node().forward();
  v.right = cam.node().right();
  v.up = cam.node().up();
  v.culling_mask = cam.cullingMask;
  v.orthographic = cam.orthographic;
  // Pixels a world unit covers, at distance 1 for a perspective camera and at any distance for an
  // orthographic one. At 720 pixels high, a field of view of 90 degrees gives 360 and an
  // orthographicSize of 5 gives 72.
  v.pixel_scale = cam.orthographic ? float(target_height) / (2.0f * cam.orthographicSize)
                                   : float(target_height) /
                                         (2.0f * std::tan(cam.fieldOfView * math::DEG2RAD * 0.5f));
  return v;
}

void Renderer::Impl::draw_view(const Camera& cam, FrameTarget& target, bool main_view,
                               const QualitySettings& q) {
  const ViewSetup view = view_of(cam, target.width(), target.height());
  ViewLighting lighting = lighting_for(cam, q);
  // Runs before target.bind(), so the clear and the draws below go to the view's own target, and
  // before any mesh is drawn with `lighting`.
  if (main_view) shadow.render(meshes, items, view, q, lighting, stats);
  target.bind();
  const Color bg = cam.backgroundColor;
  glClearColor(bg.r, bg.g, bg.b, 1.0f);
  glClearDepth(1.0);
  glClearStencil(0);
  // glClear obeys the depth mask: with writes off, the old depths would stay.
  glDepthMask(GL_TRUE);
  glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT | GL_STENCIL_BUFFER_BIT);
  meshes.prepare(items, view);
  meshes.draw_opaque(view, lighting, stats);
  if (main_view) {
    skids.draw(scene.skid_marks(), view, stats);
    // Blobs stand in when the view has no shadow map taps, so a mesh does not get both kinds of
    // shadow.
    if (lighting.shadow_taps == 0) blobs.draw(items, view, stats);
  }
  // Blended surfaces must follow the opaque ones they blend over. Particles come last, since they
  // write no depth and a mesh drawn later would cover them.
  meshes.draw_transparent(view, lighting, stats);
  if (main_view) particles.draw(scene.emitters(), view, stats);
  ++stats.cameras_drawn;
}

void Renderer::Impl::draw_render_textures(const QualitySettings& q) {
  for (const Camera* cam : scene.cameras()) {
    const RenderTexture* rt = cam->targetTexture.get();
    if (!rt) continue;
    TargetEntry& e = render_targets[slot_key(rt->id())];
    e.owner = rt->id();
    // A target that cannot be made skips this camera and leaves the other views alone.
    if (!e.target->ensure(rt->width, rt->height, 0, true)) continue;
    // A remade target has a new GL texture, so the old id is given up and a new one adopted. The
    // id from texture_of() can therefore change between frames.
    if (e.gl_texture != e.target->texture()) {
      if (e.texture) textures.forget(e.texture);
      e.gl_texture = e.target->texture();
      e.texture = textures.adopt(e.gl_texture);
    }
    draw_view(*cam, *e.target, false, q);
  }
  // Targets whose render texture is gone.
  for (auto it = render_targets.begin(); it != render_targets.end();) {
    if (resolve_component(it->second.owner)) {
      ++it;
      continue;
    }
    // Forgotten before the erase destroys the target, so the store does not keep an id for a
    // texture that is gone.
    if (it->second.texture) textures.forget(it->second.texture);
    it = render_targets.erase(it);
  }
}

void Renderer::Impl::draw_main(Vec2 size, const QualitySettings& q) {
  const int w = int(size.x), h = int(size.y);
  present.ensure(w, h, 0, true);
  const Camera* cam = scene.main_camera();
  // Adding 0.5 rounds to the nearest pixel: 1366 * 0.6 = 819.6 becomes 820. A tiny window still
  // gets one pixel.
  stats.scene_width = std::max(1, int(float(w) * q.render_scale + 0.5f));
  stats.scene_height = std::max(1, int(float(h) * q.render_scale + 0.5f));
  stats.msaa_samples = q.msaa_samples;
  // Without a camera the frame is cleared to black, so the overlays do not land on the last
  // picture.
  if (!cam) {
    present.bind();
    glClearColor(0, 0, 0, 1);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT | GL_STENCIL_BUFFER_BIT);
    return;
  }
  // A scene at full size that no pass runs over (no multisampling to resolve, no
  // smoothing) is drawn straight into the frame: copying it from a target of its own
  // changes no pixel and costs a full-screen copy.
  const bool direct =
      stats.scene_width == w && stats.scene_height == h && q.msaa_samples == 0 && !q.fxaa;
  if (direct) {
    draw_view(*cam, present, true, q);
    return;
  }
  if (!scene_target.ensure(stats.scene_width, stats.scene_height, q.msaa_samples, true)) {
    // Falls back to a plain target when the multisampled one cannot be made; samples() is then 0
    // and the resolve below is skipped.
    stats.msaa_samples = 0;
    scene_target.ensure(stats.scene_width, stats.scene_height, 0, true);
  }
  draw_view(*cam, scene_target, true, q);
  const FrameTarget* src = &scene_target;
  if (scene_target.samples() > 0) {
    // GL does not allow a multisampled blit to change size, so the samples are resolved at scene
    // size first and any scaling comes after.
    resolve_target.ensure(stats.scene_width, stats.scene_height, 0, false);
    glBindFramebuffer(GL_READ_FRAMEBUFFER, scene_target.fbo());
    glBindFramebuffer(GL_DRAW_FRAMEBUFFER, resolve_target.fbo());
    glBlitFramebuffer(0, 0, stats.scene_width, stats.scene_height, 0, 0, stats.scene_width,
                      stats.scene_height, GL_COLOR_BUFFER_BIT, GL_NEAREST);
    src = &resolve_target;
  }
  if (q.fxaa && src->width() == w && src->height() == h) {
    // The smoothing pass reads the scene and writes the frame.
    present.bind();
    post.draw(src->texture(), w, h);
    stats.fxaa = true;
    return;
  }
  glBindFramebuffer(GL_READ_FRAMEBUFFER, src->fbo());
  glBindFramebuffer(GL_DRAW_FRAMEBUFFER, present.fbo());
  // Linear because this copy may stretch: at scale 0.75 a scene 960 wide fills a frame of 1280.
  glBlitFramebuffer(0, 0, src->width(), src->height(), 0, 0, w, h, GL_COLOR_BUFFER_BIT, GL_LINEAR);
}

void Renderer::Impl::draw_overlays(Vec2 size) {
  // draw_main() can leave other framebuffers bound, so the frame is bound again.
  present.bind();
  overlay.begin(size);
  for (size_t i = 0; i < overlays.size(); ++i) overlays[i].overlay->draw_overlay(overlay);
  overlay.flush(textures, stats);
}

void Renderer::Impl::draw_frame() {
  const Vec2 size = display.drawable_size();
  if (size.x < 1 || size.y < 1) return;  // minimised
  const QualitySettings q = quality_settings(world.app().effective_quality(), software);
  // Reset after the size check, so a minimised window keeps the counts of its last drawn frame.
  stats = {};
  gather(q);
  // Comes before the overlays, so that they can show this frame's picture of a render texture.
  draw_render_textures(q);
  draw_main(size, q);
  draw_overlays(size);
  if (display.mode() == DisplayMode::Window) {
    glBindFramebuffer(GL_READ_FRAMEBUFFER, present.fbo());
    glBindFramebuffer(GL_DRAW_FRAMEBUFFER, 0);
    glBlitFramebuffer(0, 0, present.width(), present.height(), 0, 0, present.width(),
                      present.height(), GL_COLOR_BUFFER_BIT, GL_NEAREST);
    display.swap();
  } else {
    // Nothing swaps an offscreen frame, and when no 3D view is drawn nothing
    // else waits for one either: the driver then keeps every frame's work
    // queued. Each frame is finished before the next.
    glFinish();
  }
  glBindFramebuffer(GL_FRAMEBUFFER, 0);
  frame_ready = true;
}

// ---- Renderer ---------------------------------------------------------------

Renderer::Renderer(World& world) : impl_(std::make_unique<Impl>(world)) {}

Renderer::~Renderer() {
  close();
}

bool Renderer::open(const DisplayOptions& options, std::string* error) {
  close();
  // Kept in every mode, since screen_size() and window_size() fall back on it while there is no
  // GPU.
  impl_->headless_size = {float(std::max(1, options.width)), float(std::max(1, options.height))};
  // Running without a display counts as success; has_gpu() then stays false.
  if (options.mode == DisplayMode::None) return true;
  if (!impl_->display.open(options, error)) return false;
  if (!impl_->start_gpu(error)) {
    impl_->display.close();
    return false;
  }
  return true;
}

void Renderer::close() {
  impl_->stop_gpu();
  impl_->display.close();
}

DisplayMode Renderer::mode() const {
  return impl_->display.mode();
}

bool Renderer::has_gpu() const {
  return impl_->gpu;
}

bool Renderer::software_gl() const {
  return impl_->software;
}

Vec2 Renderer::screen_size() const {
  return impl_->gpu ? impl_->display.drawable_size() : impl_->headless_size;
}

Vec2 Renderer::window_size() const {
  return impl_->gpu ? impl_->display.window_size() : impl_->headless_size;
}

bool Renderer::fullscreen() const {
  return impl_->display.fullscreen();
}

void Renderer::set_fullscreen_toggle(std::function<void()> toggle) {
  impl_->fullscreen_toggle = std::move(toggle);
}

void Renderer::set_vsync(bool on) {
  impl_->display.set_vsync(on);
}

void Renderer::set_fullscreen(bool on) {
  impl_->display.set_fullscreen(on);
}

void Renderer::begin_frame() {
  impl_->display.pump([this](const void* e) { impl_->handle_event(e); });
}

void Renderer::render() {
  const float dt = impl_->world.clock().delta_time();
  // Emitters advance with or without a GPU, and before drawing, so a frame shows this step's
  // particles.
  for (ParticleEmitter* e : impl_->scene.emitters()) e->simulate(dt);
  // Figures whose looks alone follow their animation are posed only when drawn.
  if (auto* anim = impl_->world.find_system<AnimatorSystem>()) anim->set_drawing(impl_->gpu);
  if (impl_->gpu)
    impl_->draw_frame();
  else
    impl_->scene.refresh_bounds(impl_->world, false);  // nothing drawn: only note the moves
}

bool Renderer::read_frame(FrameImage& out) const {
  const FrameTarget& p = impl_->present;
  // Fails until a frame has been finished since the last start of the GPU.
  if (!impl_->gpu || !impl_->frame_ready || !p.ok()) return false;
  out.width = p.width();
  out.height = p.height();
  std::vector<uint8_t> rows(size_t(out.width) * size_t(out.height) * 4);
  glBindFramebuffer(GL_READ_FRAMEBUFFER, p.fbo());
  glPixelStorei(GL_PACK_ALIGNMENT, 1);
  glReadPixels(0, 0, out.width, out.height, GL_RGBA, GL_UNSIGNED_BYTE, rows.data());
  glBindFramebuffer(GL_READ_FRAMEBUFFER, 0);
  // GL rows start at the bottom; images start at the top.
  out.rgba.resize(rows.size());
  const size_t stride = size_t(out.width) * 4;
  // Copies row by row in reverse: with 720 rows, the first image row comes from GL row 719.
  for (int y = 0; y < out.height; ++y)
    std::copy_n(rows.begin() + std::ptrdiff_t(size_t(out.height - 1 - y) * stride), stride,
                out.rgba.begin() + std::ptrdiff_t(size_t(y) * stride));
  return true;
}

bool Renderer::save_screenshot(const std::filesystem::path& file, std::string* error) const {
  FrameImage image;
  if (!read_frame(image)) {
    if (error) *error = "no frame has been drawn";
    return false;
  }
  // The frame's alpha is what blending left in the target, not transparency
  // of the picture: a screenshot shows the screen, opaque.
  for (size_t i = 3; i < image.rgba.size(); i += 4) image.rgba[i] = 255;
  return write_png(file, image, error);
}

void Renderer::finish() {
  if (impl_->gpu) glFinish();
}

const RenderStats& Renderer::stats() const {
  return impl_->stats;
}

int Renderer::add_event_listener(std::function<void(const void*)> listener) {
  // Ids count up and are not handed out again, so removing a listener twice does not hit another
  // one.
  const int id = impl_->next_listener++;
  impl_->listeners.push_back({id, std::move(listener)});
  return id;
}

void Renderer::remove_event_listener(int id) {
  std::erase_if(impl_->listeners, [id](const Impl::Listener& l) { return l.id == id; });
}

void Renderer::add_overlay(RenderOverlay* overlay, int order) {
  // Adding an overlay again moves it to its new order instead of drawing it twice.
  remove_overlay(overlay);
  auto& list = impl_->overlays;
  // Goes behind entries of equal order: a new 10 among 0, 10, 20 lands just before 20 and is drawn
  // over the older 10.
  auto at = std::upper_bound(list.begin(), list.end(), order,
                             [](int o, const Impl::OverlayEntry& e) { return o < e.order; });
  list.insert(at, {overlay, order});
}

void Renderer::remove_overlay(RenderOverlay* overlay) {
  std::erase_if(impl_->overlays,
                [overlay](const Impl::OverlayEntry& e) { return e.overlay == overlay; });
}

TextureId Renderer::create_texture(int width, int height, TextureFormat format,
                                   const uint8_t* pixels, bool smooth) {
  // 0 stands for no texture, so callers can run unchanged without a GPU.
  if (!impl_->gpu) return 0;
  return impl_->textures.create(width, height, format, pixels, smooth);
}

void Renderer::destroy_texture(TextureId id) {
  if (impl_->gpu) impl_->textures.destroy(id);
}

TextureId Renderer::texture_of(const RenderTexture& texture) const {
  // Gives 0 until a camera has first drawn into the render texture.
  auto it = impl_->render_targets.find(slot_key(texture.id()));
  return it == impl_->render_targets.end() ? 0 : it->second.texture;
}

uint32_t Renderer::context_generation() const {
  return impl_->generation;
}

RenderScene& Renderer::scene() {
  return impl_->scene;
}

const RenderScene& Renderer::scene() const {
  return impl_->scene;
}

}  // namespace wh
