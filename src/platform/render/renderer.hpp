#pragma once
// The renderer: a window, an offscreen surface or nothing at all, and the
// OpenGL drawing of the scene's cameras, primitives, lights, particles and
// skid marks, with overlays (the UI) on top.
//
// The app opens it once with a display mode. Until then, and always in
// DisplayMode::None, the same game runs and every render component keeps its
// state, but nothing is drawn. The graphics quality level
// (`world.app().effective_quality()`, 0..5) sets the cost of each frame: see
// quality.hpp.
//
// In a window, F11 or Alt+Enter toggles fullscreen (through the game's
// handler when it gives one, so the choice is kept) and closing the window
// asks the app to quit (`app().quit_requested`). The renderer pumps the
// window's events at the start of each frame, before input reads them, and
// hands each one to its event listeners.
#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/core/math.hpp"
#include "platform/core/system.hpp"
#include "platform/render/draw2d.hpp"

namespace wh {

class Camera;
class RenderScene;
class RenderTexture;
class World;

enum class DisplayMode : uint8_t {
  None,       // headless: no window, no OpenGL
  Offscreen,  // OpenGL without a display (tests, screenshots, benchmarks)
  Window,
};

struct DisplayOptions {
  DisplayMode mode = DisplayMode::None;
  int width = 1280;
  int height = 720;
  std::string title = "Wildhaul";
  bool fullscreen = false;
  bool vsync = true;  // windows only
};

// A frame read back from the GPU: rows from the top, RGBA bytes.
struct FrameImage {
  int width = 0;
  int height = 0;
  std::vector<uint8_t> rgba;
  Color pixel(int x, int y) const;  // (0, 0) at the top left; 0..1
};

struct RenderStats {
  int scene_width = 0;  // pixels of the 3D view after the render scale
  int scene_height = 0;
  int msaa_samples = 0;
  bool fxaa = false;        // edges smoothed after drawing
  int shadow_map_size = 0;  // 0: blob shadows
  int draw_calls = 0;
  int instances_drawn = 0;  // primitives after culling, every camera
  int particles_drawn = 0;
  int cameras_drawn = 0;
};

class Renderer : public System {
 public:
  static constexpr int ORDER = -200;  // events are pumped before input reads them

  explicit Renderer(World& world);
  ~Renderer() override;
  int order() const override { return ORDER; }
  void begin_frame() override;
  void render() override;

  // Opens the display; false with the reason (also logged) if it cannot:
  // the app says so and exits. Opening again first closes the old display.
  bool open(const DisplayOptions& options, std::string* error = nullptr);
  void close();
  DisplayMode mode() const;
  bool has_gpu() const;
  // The OpenGL is a software rasteriser (Mesa's llvmpipe): see quality.hpp.
  bool software_gl() const;
  // The drawn area in pixels (headless: the size asked for, 1280 x 720 until opened).
  Vec2 screen_size() const;
  // The window in the coordinates of pointer events (differs on high-DPI screens).
  Vec2 window_size() const;
  bool fullscreen() const;
  void set_fullscreen(bool on);
  // What F11 and Alt+Enter do instead of switching fullscreen themselves.
  void set_fullscreen_toggle(std::function<void()> toggle);
  // Vertical sync of a window (nothing otherwise).
  void set_vsync(bool on);

  // The last frame drawn (3D and overlays); false when nothing was drawn yet.
  bool read_frame(FrameImage& out) const;
  bool save_screenshot(const std::filesystem::path& file, std::string* error = nullptr) const;
  // Waits until the GPU has finished every frame so far (benchmarks).
  void finish();
  const RenderStats& stats() const;

  // Window events (SDL_Event*), in order, each frame.
  int add_event_listener(std::function<void(const void* sdl_event)> listener);
  void remove_event_listener(int id);

  // Overlays draw after the 3D view, lower `order` first.
  void add_overlay(RenderOverlay* overlay, int order = 0);
  void remove_overlay(RenderOverlay* overlay);

  // Textures for overlays; ids die with the display (see context_generation).
  TextureId create_texture(int width, int height, TextureFormat format, const uint8_t* pixels,
                           bool smooth = true);
  void destroy_texture(TextureId id);
  // What a render texture holds, once a camera drew into it (0 before).
  TextureId texture_of(const RenderTexture& texture) const;
  // Changes whenever a display opens: textures made before are gone.
  uint32_t context_generation() const;

  RenderScene& scene();
  const RenderScene& scene() const;

 private:
  struct Impl;
  std::unique_ptr<Impl> impl_;
};

}  // namespace wh
