#pragma once
// A test world with the renderer open offscreen, and helpers to look at the
// pixels of the last frame. Shared by the render and UI tests.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <string>

#include "platform/render/renderer.hpp"
#include "support/test_world.hpp"

namespace wh::test {

class OffscreenWorld : public TestWorld {
 public:
  // Opens the renderer offscreen at this size and quality level.
  explicit OffscreenWorld(int width = 320, int height = 180, int quality = 0,
                          const std::filesystem::path& content = content_dir())
      : TestWorld(1, content) {
    world().app().quality_level = quality;
    DisplayOptions options;
    options.mode = DisplayMode::Offscreen;
    options.width = width;
    options.height = height;
    std::string error;
    opened_ = renderer().open(options, &error);
    EXPECT_TRUE(opened_) << error;
  }
  Renderer& renderer() { return world().system<Renderer>(); }
  bool opened() const { return opened_; }
  // Steps `frames` frames and reads the last one back.
  FrameImage frame(int frames = 1) {
    step(frames);
    FrameImage image;
    EXPECT_TRUE(renderer().read_frame(image));
    return image;
  }

 private:
  bool opened_ = false;
};

// Pixels matching a test, and their bounding box (count 0: none).
struct PixelBox {
  int count = 0;
  int min_x = 1 << 30, min_y = 1 << 30, max_x = -1, max_y = -1;
  float centre_x() const { return 0.5f * float(min_x + max_x); }
  float centre_y() const { return 0.5f * float(min_y + max_y); }
  int width() const { return count ? max_x - min_x + 1 : 0; }
  int height() const { return count ? max_y - min_y + 1 : 0; }
};

inline PixelBox find_pixels(const FrameImage& image, const std::function<bool(Color)>& pred) {
  PixelBox b;
  for (int y = 0; y < image.height; ++y)
    for (int x = 0; x < image.width; ++x) {
      if (!pred(image.pixel(x, y))) continue;
      ++b.count;
      b.min_x = std::min(b.min_x, x);
      b.max_x = std::max(b.max_x, x);
      b.min_y = std::min(b.min_y, y);
      b.max_y = std::max(b.max_y, y);
    }
  return b;
}

inline bool is_red(Color c) {
  return c.r > 0.25f && c.g < 0.12f && c.b < 0.12f;
}

inline bool near_colour(Color a, Color b, float tolerance = 0.03f) {
  return std::abs(a.r - b.r) <= tolerance && std::abs(a.g - b.g) <= tolerance &&
         std::abs(a.b - b.b) <= tolerance;
}

inline float brightness(Color c) {
  return (c.r + c.g + c.b) / 3.0f;
}

}  // namespace wh::test
