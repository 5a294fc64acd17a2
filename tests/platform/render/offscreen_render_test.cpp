// The renderer drawing offscreen on the machine's software OpenGL.
#include <gtest/gtest.h>

#include "platform/core/log.hpp"
#include "platform/core/world.hpp"
#include "platform/render/camera.hpp"
#include "platform/render/image_file.hpp"
#include "platform/render/mesh_renderer.hpp"
#include "render_fixture.hpp"

namespace wh::test {
namespace {

constexpr const char* SKY = "[0.2, 0.4, 0.8]";

std::string red_box_scene() {
  return std::string(R"({"objects": [
    {"name": "Cam", "position": [0, 1, -10],
     "components": [{"type": "Camera", "fieldOfView": 50, "backgroundColor": )") +
         SKY + R"(}]},
    {"name": "Sun", "rotation": [50, 30, 0],
     "components": [{"type": "Light", "lightType": "Directional"}]},
    {"name": "Box", "position": [3, 1, 0], "scale": 2,
     "components": [{"type": "MeshRenderer", "mesh": "box", "color": [1, 0, 0]}]}
  ]})";
}

class RedBox : public ::testing::TestWithParam<int> {};

TEST_P(RedBox, ShowsWhereTheCameraPutsItAndSkyElsewhere) {
  OffscreenWorld w(320, 180, GetParam());
  ASSERT_TRUE(w.opened());
  w.load(red_box_scene());
  const FrameImage image = w.frame(2);
  ASSERT_EQ(image.width, 320);
  ASSERT_EQ(image.height, 180);

  const Camera* cam = Camera::main();
  ASSERT_NE(cam, nullptr);
  const Vec3 vp = cam->world_to_viewport_point({3, 1, 0});
  // +x is to the right of the screen: the box sits right of the centre.
  ASSERT_GT(vp.x, 0.55f);
  const int px = int(vp.x * 320.0f), py = int((1.0f - vp.y) * 180.0f);
  EXPECT_TRUE(is_red(image.pixel(px, py))) << "centre pixel is not red";

  const PixelBox red = find_pixels(image, is_red);
  EXPECT_GT(red.count, 400);
  EXPECT_NEAR(red.centre_x(), float(px), 6.0f);
  EXPECT_NEAR(red.centre_y(), float(py), 6.0f);
  const Color sky{0.2f, 0.4f, 0.8f, 1};
  for (auto [x, y] : {std::pair{2, 2}, {317, 2}, {2, 177}, {100, 90}})
    EXPECT_TRUE(near_colour(image.pixel(x, y), sky)) << "not sky at " << x << "," << y;
}

INSTANTIATE_TEST_SUITE_P(Quality, RedBox, ::testing::Values(0, 3, 5));

}  // namespace
}  // namespace wh::test
