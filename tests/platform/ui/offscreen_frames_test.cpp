// Offscreen frames of menus: nothing 3D in them (pictures and text, as the
// first scene of the game is), and translucent pictures over the screen.
#include <gtest/gtest.h>
#include <malloc.h>

#include <cstddef>
#include <filesystem>
#include <string>

#include "platform/core/world.hpp"
#include "platform/render/image_file.hpp"
#include "platform/render/render_fixture.hpp"

#if defined(__SANITIZE_ADDRESS__)
extern "C" std::size_t __sanitizer_get_current_allocated_bytes();
#endif

namespace wh::test {
namespace {

// Bytes of the heap in use now, freed blocks not counted.
std::size_t heap_in_use() {
#if defined(__SANITIZE_ADDRESS__)
  return __sanitizer_get_current_allocated_bytes();
#else
  return mallinfo2().uordblks;
#endif
}

std::string menu_scene() {
  std::string children;
  for (int i = 0; i < 12; ++i) {
    if (i) children += ",";
    children += R"({"name": "P)" + std::to_string(i) + R"(", "components": [
      {"type": "UiRect", "anchorMin": [0.1, 0.1], "anchorMax": [0.9, 0.9]},
      {"type": "Image", "color": [0.2, 0.3, 0.4, 0.5]}]})";
    children += R"(, {"name": "T)" + std::to_string(i) + R"(", "components": [
      {"type": "UiRect", "anchorMin": [0, 0], "anchorMax": [1, 1]},
      {"type": "Text", "text": "Do you agree to personalised ads?", "fontSize": 40}]})";
  }
  return R"({"objects": [{"name": "Canvas", "components": [{"type": "Canvas"}], "children": [)" +
         children + "]}]}";
}

// Frames without a camera leave no work queued in the driver from one frame
// to the next, so a long offscreen run keeps its memory.
TEST(OffscreenFrames, WithoutACameraKeepTheHeapFlat) {
  OffscreenWorld w(1280, 720);
  ASSERT_TRUE(w.opened());
  ASSERT_TRUE(w->load_scene_text(menu_scene(), "menu"));
  w.step(30);
  const std::size_t before = heap_in_use();
  w.step(300);
  const std::size_t after = heap_in_use();
  constexpr std::size_t MB = 1024 * 1024;
  EXPECT_LT(after, before + 8 * MB) << "grew by " << (after - before) / MB << " MB in 300 frames";
}

// The frame's alpha is what drawing left in it, not the picture's transparency.
TEST(OffscreenFrames, AScreenshotIsOpaqueOverTranslucentPictures) {
  OffscreenWorld w(320, 180);
  ASSERT_TRUE(w.opened());
  // A translucent shape in view, with translucent pictures over it.
  std::string scene = menu_scene();
  scene.insert(scene.find('[') + 1, R"({"name": "Cam", "position": [0, 1, -10],
      "components": [{"type": "Camera", "backgroundColor": [0.2, 0.4, 0.8]}]},
    {"name": "Glass", "position": [0, 1, 0], "scale": 4,
      "components": [{"type": "MeshRenderer", "mesh": "box", "color": [1, 0, 0, 0.5]}]}, )");
  ASSERT_TRUE(w->load_scene_text(scene, "menu"));
  const FrameImage frame = w.frame(2);
  size_t translucent = 0;
  for (size_t i = 3; i < frame.rgba.size(); i += 4) translucent += frame.rgba[i] != 255;
  ASSERT_GT(translucent, 0u) << "the frame itself holds alpha below one";

  char dir[] = "/tmp/wh-shot-XXXXXX";
  ASSERT_NE(mkdtemp(dir), nullptr);
  const std::filesystem::path file = std::filesystem::path(dir) / "shot.png";
  std::string error;
  ASSERT_TRUE(w.renderer().save_screenshot(file, &error)) << error;
  FrameImage saved;
  ASSERT_TRUE(read_png(file, saved, &error)) << error;
  std::filesystem::remove_all(dir);
  ASSERT_EQ(saved.rgba.size(), frame.rgba.size());
  size_t see_through = 0;
  for (size_t i = 3; i < saved.rgba.size(); i += 4) see_through += saved.rgba[i] != 255;
  EXPECT_EQ(see_through, 0u);
  size_t changed = 0;
  for (size_t i = 0; i < saved.rgba.size(); ++i)
    changed += i % 4 != 3 && saved.rgba[i] != frame.rgba[i];
  EXPECT_EQ(changed, 0u) << "colours stay as drawn";
}

}  // namespace
}  // namespace wh::test
