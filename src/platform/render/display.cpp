/*
 * Owns SDL video, one window and its OpenGL context, for a visible window or for hidden offscreen
 * drawing. open() first closes whatever was open, then starts video, sets the context attributes,
 * and makes the window and the context in that order; a failure at any step goes through fail(),
 * which ends in close(). The remaining methods check the window, context or video flag first, so
 * they do nothing or return a plain default while closed.
 */
#include "platform/render/display.hpp"

#include <SDL2/SDL.h>

#include "platform/core/log.hpp"
#include "platform/render/gl.hpp"

namespace wh {
namespace {

constexpr int MIN_WINDOW_WIDTH = 640, MIN_WINDOW_HEIGHT = 360;

SDL_Window* win(void* w) {
  return static_cast<SDL_Window*>(w);
}

// Starts the video subsystem with the driver the mode needs. SDL picks its driver when video first
// starts, so an offscreen request is refused if another driver is already running.
bool start_video(DisplayMode mode, std::string& why) {
  if (mode == DisplayMode::Offscreen) {
    // The offscreen driver gives an EGL context on Mesa with no display at all.
    if (SDL_WasInit(SDL_INIT_VIDEO)) {
      const char* current = SDL_GetCurrentVideoDriver();
      if (current && std::string(current) != "offscreen") {
        why = std::string("video already started with the '") + current + "' driver";
        return false;
      }
    }
    // Override priority makes this hint win over an SDL_VIDEODRIVER environment variable.
    SDL_SetHintWithPriority(SDL_HINT_VIDEODRIVER, "offscreen", SDL_HINT_OVERRIDE);
  } else {
    SDL_ResetHint(SDL_HINT_VIDEODRIVER);  // the environment's choice, if any
  }
  if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) {
    why = SDL_GetError();
    return false;
  }
  return true;
}

// SDL reads these attributes while creating the window and context, so this has to run before
// SDL_CreateWindow.
void ask_for_core_context() {
  SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
  SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 3);
  SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_CORE);
  SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
  SDL_GL_SetAttribute(SDL_GL_RED_SIZE, 8);
  SDL_GL_SetAttribute(SDL_GL_GREEN_SIZE, 8);
  SDL_GL_SetAttribute(SDL_GL_BLUE_SIZE, 8);
  // The scene draws into its own framebuffers, which have depth and stencil.
  SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 0);
  SDL_GL_SetAttribute(SDL_GL_STENCIL_SIZE, 0);
}

}  // namespace

Display::~Display() {
  close();
}

// Callers pass the finished message, SDL's error text included, because close() makes further SDL
// calls that could replace that text.
bool Display::fail(std::string* error, const std::string& what) {
  Log::error("{}", what);
  if (error) *error = what;
  close();
  return false;
}

bool Display::open(const DisplayOptions& options, std::string* error) {
  close();
  std::string why;
  const char* kind = options.mode == DisplayMode::Window ? "window" : "offscreen display";
  if (!start_video(options.mode, why))
    return fail(error, std::string("no ") + kind + ": cannot start SDL video: " + why);
  // Set as soon as video runs, so that close() undoes this start even if a later step fails. SDL
  // counts subsystem starts, so each one needs exactly one matching quit.
  video_started_ = true;
  ask_for_core_context();
  Uint32 flags = SDL_WINDOW_OPENGL;
  if (options.mode == DisplayMode::Window) {
    flags |= SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI;
    if (options.fullscreen) flags |= SDL_WINDOW_FULLSCREEN_DESKTOP;
  } else {
    // Even offscreen, SDL ties a context to a window, so a hidden one is made.
    flags |= SDL_WINDOW_HIDDEN;
  }
  window_ = SDL_CreateWindow(options.title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED,
                             options.width, options.height, flags);
  if (!window_)
    return fail(error,
                std::string("no ") + kind + ": cannot make an OpenGL window: " + SDL_GetError());
  context_ = SDL_GL_CreateContext(win(window_));
  if (!context_)
    return fail(error,
                std::string("no ") + kind + ": no OpenGL 3.3 core context: " + SDL_GetError());
  // Set only once the context exists; swap(), set_fullscreen() and set_vsync() test it to act in
  // window mode alone.
  mode_ = options.mode;
  // Smaller than this the menus' text would be too small to read.
  if (options.mode == DisplayMode::Window)
    SDL_SetWindowMinimumSize(win(window_), MIN_WINDOW_WIDTH, MIN_WINDOW_HEIGHT);
  fullscreen_ = options.mode == DisplayMode::Window && options.fullscreen;
  if (options.mode == DisplayMode::Window) SDL_GL_SetSwapInterval(options.vsync ? 1 : 0);
  Log::info("display: {} {}x{}, {}", kind, options.width, options.height, describe());
  return true;
}

// Tears down in reverse order of creation: the context before its window, the window before video.
// Each handle is cleared, so repeated calls and half-finished opens are fine.
void Display::close() {
  if (context_) SDL_GL_DeleteContext(static_cast<SDL_GLContext>(context_));
  context_ = nullptr;
  if (window_) SDL_DestroyWindow(win(window_));
  window_ = nullptr;
  if (video_started_) SDL_QuitSubSystem(SDL_INIT_VIDEO);
  video_started_ = false;
  fullscreen_ = false;
  mode_ = DisplayMode::None;
}

// The event lives on this stack frame and is overwritten by the next poll, so `fn` must copy
// anything it wants to keep.
void Display::pump(const std::function<void(const void*)>& fn) {
  if (!video_started_) return;
  SDL_Event e;
  while (SDL_PollEvent(&e)) fn(&e);
}

void Display::swap() {
  if (window_ && mode_ == DisplayMode::Window) SDL_GL_SwapWindow(win(window_));
}

// Size in real pixels, the one to use for viewports. On a high-DPI screen it can exceed
// window_size(): a 1280x720 window at scale 2 has a 2560x1440 drawable.
Vec2 Display::drawable_size() const {
  if (!window_) return Vec2(0);
  int w = 0, h = 0;
  SDL_GL_GetDrawableSize(win(window_), &w, &h);
  return {float(w), float(h)};
}

Vec2 Display::window_size() const {
  if (!window_) return Vec2(0);
  int w = 0, h = 0;
  SDL_GetWindowSize(win(window_), &w, &h);
  return {float(w), float(h)};
}

void Display::set_fullscreen(bool on) {
  if (!window_ || mode_ != DisplayMode::Window || on == fullscreen_) return;
  // On failure the flag keeps its old value, so fullscreen() still tells the real state and a
  // later call tries again.
  if (SDL_SetWindowFullscreen(win(window_), on ? SDL_WINDOW_FULLSCREEN_DESKTOP : 0) != 0) {
    Log::warning("display: cannot switch fullscreen {}: {}", on ? "on" : "off", SDL_GetError());
    return;
  }
  fullscreen_ = on;
}

void Display::set_vsync(bool on) {
  if (context_ && mode_ == DisplayMode::Window && SDL_GL_SetSwapInterval(on ? 1 : 0) != 0)
    Log::warning("display: cannot turn vertical sync {}: {}", on ? "on" : "off", SDL_GetError());
}

bool Display::software() const {
  if (!context_) return false;
  // Mesa names its software rasterizers in the renderer string; the context must be current for
  // this query to answer.
  const GLubyte* r = glGetString(GL_RENDERER);
  const std::string name = r ? reinterpret_cast<const char*>(r) : "";
  return name.find("llvmpipe") != std::string::npos || name.find("softpipe") != std::string::npos ||
         name.find("swrast") != std::string::npos;
}

std::string Display::describe() const {
  if (!context_) return "no OpenGL";
  const auto text = [](GLenum what) {
    const GLubyte* s = glGetString(what);
    return s ? std::string(reinterpret_cast<const char*>(s)) : std::string("?");
  };
  return "OpenGL " + text(GL_VERSION) + ", " + text(GL_RENDERER);
}

}  // namespace wh
