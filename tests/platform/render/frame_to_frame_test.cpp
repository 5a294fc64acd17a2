// The frames after the first draw like the first: nothing a frame leaves
// behind (GL state, per-view values) darkens the next one, in the main view
// or in a camera's render texture.
#include <gtest/gtest.h>

#include "platform/core/object.hpp"
#include "platform/render/draw2d.hpp"
#include "platform/render/render_texture.hpp"
#include "render_fixture.hpp"

namespace wh::test {
namespace {

constexpr int W = 320, H = 180;
constexpr int MAP = 80;  // pixels of the render texture's square, bottom left

// Shows a render texture in the bottom left corner of the frame.
class ShowTexture : public RenderOverlay {
 public:
  ShowTexture(Renderer& r, const RenderTexture& t) : renderer_(r), texture_(t) {}
  void draw_overlay(Draw2D& draw) override {
    const Color white{1, 1, 1, 1};
    const float s = float(MAP);
    const Vertex2D v[6] = {{{0, 0}, {0, 0}, white}, {{s, 0}, {1, 0}, white},
                           {{s, s}, {1, 1}, white}, {{0, 0}, {0, 0}, white},
                           {{s, s}, {1, 1}, white}, {{0, s}, {0, 1}, white}};
    draw.triangles(v, 6, renderer_.texture_of(texture_));
  }

 private:
  Renderer& renderer_;
  const RenderTexture& texture_;
};

// A sun, the default ambient light and a red sphere in front of the camera;
// optionally a second camera drawing the same sphere into a render texture.
std::string sphere_scene(bool map) {
  std::string s = R"({"objects": [
    {"name": "Sun", "rotation": [50, -30, 0], "components": [{"type": "Light"}]},
    {"name": "Cam", "position": [0, 0, -5], "components": [{"type": "Camera"}]},
    {"name": "Ball", "scale": 2,
     "components": [{"type": "MeshRenderer", "mesh": "sphere", "color": "#d04040"}]})";
  if (map)
    s += R"(,
    {"name": "MapView", "components": [{"type": "RenderTexture", "width": 64, "height": 64}]},
    {"name": "MapCam", "position": [0, 0, -4], "components": [
      {"type": "Camera", "depth": -1, "backgroundColor": [0, 0, 1], "targetTexture": "MapView"}]})";
  return s + "]}";
}

bool lit_red(Color c) {
  return c.r > 0.3f && c.r > 2.0f * c.g && c.r > 2.0f * c.b;
}

class FrameToFrame : public ::testing::TestWithParam<std::tuple<int, bool>> {};

TEST_P(FrameToFrame, LitShapesKeepTheirColour) {
  const auto [quality, map] = GetParam();
  OffscreenWorld w(W, H, quality);
  ASSERT_TRUE(w.opened());
  w.load(sphere_scene(map));
  std::unique_ptr<ShowTexture> shown;
  if (map) {
    shown = std::make_unique<ShowTexture>(w.renderer(),
                                          *w.get("MapView")->get_component<RenderTexture>());
    w.renderer().add_overlay(shown.get(), 0);
  }
  const Color first = w.frame(1).pixel(W / 2, H / 2);
  ASSERT_TRUE(lit_red(first)) << first.r << " " << first.g << " " << first.b;
  const FrameImage last = w.frame(5);
  const Color later = last.pixel(W / 2, H / 2);
  EXPECT_TRUE(near_colour(later, first, 0.02f))
      << "frame 6: " << later.r << " " << later.g << " " << later.b;
  if (map) {
    // The sphere fills the middle of the render texture, the background its corners.
    const Color ball = last.pixel(MAP / 2, H - MAP / 2);
    const Color corner = last.pixel(2, H - 3);
    EXPECT_TRUE(lit_red(ball)) << ball.r << " " << ball.g << " " << ball.b;
    EXPECT_TRUE(near_colour(corner, Color(0, 0, 1, 1)));
    w.renderer().remove_overlay(shown.get());
  }
}

INSTANTIATE_TEST_SUITE_P(QualityAndMap, FrameToFrame,
                         ::testing::Combine(::testing::Values(0, 3, 5), ::testing::Bool()));

}  // namespace
}  // namespace wh::test
