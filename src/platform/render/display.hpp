#pragma once
// The SDL window (or offscreen surface) and its OpenGL 3.3 core context.
// Internal to the renderer.
#include <functional>
#include <string>

#include "platform/core/math.hpp"
#include "platform/render/renderer.hpp"

namespace wh {

class Display {
 public:
  Display() = default;
  ~Display();
  Display(const Display&) = delete;
  Display& operator=(const Display&) = delete;

  bool open(const DisplayOptions& options, std::string* error);
  void close();
  bool is_open() const { return context_ != nullptr; }
  DisplayMode mode() const { return mode_; }

  // Hands every pending event to `fn` (an SDL_Event*).
  void pump(const std::function<void(const void*)>& fn);
  void swap();
  Vec2 drawable_size() const;
  Vec2 window_size() const;
  bool fullscreen() const { return fullscreen_; }
  void set_fullscreen(bool on);
  void set_vsync(bool on);
  // "4.5 (Core Profile) Mesa 22.3.6, llvmpipe ..." for the log.
  std::string describe() const;
  // Mesa's llvmpipe or softpipe rather than a GPU.
  bool software() const;

 private:
  bool fail(std::string* error, const std::string& what);

  void* window_ = nullptr;   // SDL_Window*
  void* context_ = nullptr;  // SDL_GLContext
  bool video_started_ = false;
  bool fullscreen_ = false;
  DisplayMode mode_ = DisplayMode::None;
};

}  // namespace wh
