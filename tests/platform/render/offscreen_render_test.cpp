// The renderer drawing offscreen on the machine's software OpenGL.
#include <gtest/gtest.h>

#include "platform/anim/animator.hpp"
#include "platform/core/log.hpp"
#include "platform/core/world.hpp"
#include "platform/render/camera.hpp"
#include "platform/render/image_file.hpp"
#include "platform/render/light.hpp"
#include "platform/render/mesh_renderer.hpp"
#include "platform/render/particle_emitter.hpp"
#include "platform/render/render_settings.hpp"
#include "platform/render/skid_marks.hpp"
#include "render_fixture.hpp"

namespace wh::test {
namespace {

// Draws small scenes offscreen and judges the pictures by single pixels and by the bounds and
// number of pixels that match a colour. Tests built on OffscreenWorld have a display from the
// start; others begin with a headless TestWorld and open the renderer themselves, to see what
// carries over from frames without one. Expected places come from the camera's own projection or
// from orthographic views at 20 pixels a metre. Picture rows count downwards while viewport and
// world y count upwards, so conversions flip y. Quality levels are passed as test parameters where
// the result depends on them.
constexpr const char* SKY = "[0.2, 0.4, 0.8]";

// Camera and box are both at height 1, so the box appears on the picture's middle row, to the
// right of the centre. The screenshot and quality cost tests draw this scene too.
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
  // Viewport y is 0 at the bottom, but row 0 is at the top; the box's y of 0.5 gives a row of
  // about 90.
  const int px = int(vp.x * 320.0f), py = int((1.0f - vp.y) * 180.0f);
  EXPECT_TRUE(is_red(image.pixel(px, py))) << "centre pixel is not red";

  const PixelBox red = find_pixels(image, is_red);
  EXPECT_GT(red.count, 400);
  // The box also shows a side face, which pulls the middle of its outline off the projected
  // centre; the 6 pixels allow for that.
  EXPECT_NEAR(red.centre_x(), float(px), 6.0f);
  EXPECT_NEAR(red.centre_y(), float(py), 6.0f);
  // The same values as SKY, which is spliced into the scene as text; the two must be changed
  // together.
  const Color sky{0.2f, 0.4f, 0.8f, 1};
  // Three points lie near corners. The fourth is on the box's own row but left of the centre,
  // where a picture mirrored left to right would show red.
  for (auto [x, y] : {std::pair{2, 2}, {317, 2}, {2, 177}, {100, 90}})
    EXPECT_TRUE(near_colour(image.pixel(x, y), sky)) << "not sky at " << x << "," << y;
}

INSTANTIATE_TEST_SUITE_P(Quality, RedBox, ::testing::Values(0, 3, 5));

// A shape whose parent carries it from far beyond every camera into the view and out
// again is drawn exactly while it is in view, also after frames run without a display.
TEST(Offscreen, AShapeCarriedIntoViewFromAfarIsDrawnThere) {
  // Only the carrier moves in this test. The box keeps its local position, so its place in the
  // world, 5003 at first, changes through the parent alone and culling has to follow that.
  const std::string scene = std::string(R"({"objects": [
    {"name": "Cam", "position": [0, 1, -10],
     "components": [{"type": "Camera", "fieldOfView": 50, "farClipPlane": 100,
                     "backgroundColor": )") +
                            SKY + R"(}]},
    {"name": "Carrier", "position": [5000, 0, 0], "children": [
      {"name": "Box", "position": [3, 1, 0], "scale": 2,
       "components": [{"type": "MeshRenderer", "mesh": "box", "color": [1, 0, 0]}]}]}
  ]})";
  // Each call draws a new frame, so the count reflects the carrier's position at that moment.
  const auto red_count = [](OffscreenWorld& w) { return find_pixels(w.frame(), is_red).count; };
  {
    OffscreenWorld w(320, 180, 0);
    ASSERT_TRUE(w.opened());
    w.load(scene);
    EXPECT_EQ(red_count(w), 0);
    w.get("Carrier")->node().set_position(Vec3(0));
    EXPECT_GT(red_count(w), 400) << "carried into view";
    // 3000 m ahead is far beyond the clip plane at 100, so the box lies in the camera's direction
    // and is still not drawn.
    w.get("Carrier")->node().set_position(Vec3(0, 0, 3000));
    EXPECT_EQ(red_count(w), 0) << "carried out again";
    // The scale is 1 already, so the picture does not depend on this line; it makes the move below
    // the second change to the same node before a frame.
    w.get("Carrier")->node().set_local_scale(Vec3(1));
    w.get("Carrier")->node().set_position(Vec3(0));
    EXPECT_GT(red_count(w), 400) << "and back";
  }
  {
    // The display opens only after frames in which the shape moved.
    TestWorld w;
    w.load(scene);
    w.step(2);
    // The move happens while nothing is drawn, so it must not be lost before the first frame that
    // is.
    w.get("Carrier")->node().set_position(Vec3(0));
    w.step(2);
    DisplayOptions options;
    options.mode = DisplayMode::Offscreen;
    options.width = 320;
    options.height = 180;
    std::string error;
    Renderer& r = w->system<Renderer>();
    ASSERT_TRUE(r.open(options, &error)) << error;
    // This step, the first with the display open, makes the picture that read_frame then fetches.
    w.step();
    FrameImage image;
    ASSERT_TRUE(r.read_frame(image));
    EXPECT_GT(find_pixels(image, is_red).count, 400);
  }
}

TEST(Offscreen, AFigurePosedOnlyWhenDrawnIsDrawnInThePoseItReachedUnseen) {
  TestWorld w;
  // The clip's position adds to the box's own: 5000 + (-5000) leaves x = 0, in front of the
  // camera. The transition takes no time, so the pose is either not applied at all or applied in
  // full.
  w.load(std::string(R"({"objects": [
    {"name": "Cam", "position": [0, 1, -10],
     "components": [{"type": "Camera", "fieldOfView": 50, "backgroundColor": )") +
         SKY + R"(}]},
    {"name": "Figure", "components": [{"type": "Animator", "poseOnlyWhenDrawn": true,
      "definition": {"parameters": [{"name": "Come", "type": "bool"}],
        "clips": [{"name": "come", "channels": [{"part": "Box", "position": [-5000, 1, 0]}]}],
        "states": [{"name": "Away"}, {"name": "Here", "clip": "come"}],
        "transitions": [{"from": "Away", "to": "Here", "duration": 0,
                         "conditions": [{"parameter": "Come", "mode": "true"}]}]}}],
     "children": [{"name": "Box", "position": [5000, 0, 0], "scale": 2,
       "components": [{"type": "MeshRenderer", "mesh": "box", "color": [1, 0, 0]}]}]}]})");
  Renderer& r = w->system<Renderer>();
  w.step(2);
  Animator* a = w.get("Figure")->get_component<Animator>();
  a->set_bool("Come", true);
  w.step(2);
  // The state machine has to go on without a display; only writing the pose to the nodes is put
  // off, as the next check shows.
  ASSERT_TRUE(a->current_state_info().is_name("Here"));
  EXPECT_NEAR(w.get("Box")->node().local_position().x, 5000.0f, 1e-3f)
      << "nothing is drawn: the pose waits";
  DisplayOptions options;
  options.mode = DisplayMode::Offscreen;
  options.width = 320;
  options.height = 180;
  std::string error;
  ASSERT_TRUE(r.open(options, &error)) << error;
  // Before this step the box still stands 5000 m off to the side. If visibility were decided from
  // that old place, the figure would never count as drawn and never be posed.
  w.step();
  EXPECT_NEAR(w.get("Box")->node().local_position().x, 0.0f, 1e-3f);
  FrameImage image;
  ASSERT_TRUE(r.read_frame(image));
  EXPECT_GT(find_pixels(image, is_red).count, 400);
}

TEST(Offscreen, AMirroredShapeIsStillDrawnFromOutside) {
  OffscreenWorld w(160, 90);
  // A negative scale on one axis reverses the winding of the triangles, so culling that ignored it
  // would drop the faces towards the camera.
  w.load(R"({"objects": [
    {"name": "Cam", "position": [0, 0, -6], "components": [{"type": "Camera"}]},
    {"name": "Box", "scale": [-2, 2, 2], "components": [{"type": "MeshRenderer", "color": [1, 0, 0]}]}]})");
  EXPECT_TRUE(is_red(w.frame().pixel(80, 45)));
}

TEST(Offscreen, SwitchingCamerasSwitchesTheView) {
  OffscreenWorld w(160, 90);
  w.load(R"({"objects": [
    {"name": "Red", "position": [0, 0, 10], "scale": 4, "components": [{"type": "MeshRenderer", "color": [1, 0, 0]}]},
    {"name": "Blue", "position": [0, 0, -10], "scale": 4, "components": [{"type": "MeshRenderer", "color": [0, 0, 1]}]},
    {"name": "Front", "components": [{"type": "Camera"}]},
    {"name": "Back", "active": false, "rotation": [0, 180, 0], "components": [{"type": "Camera"}]}]})");
  EXPECT_TRUE(is_red(w.frame().pixel(80, 45)));
  // An inactive object is not found by name, so Back is reached as the last root and must stay
  // last in the scene.
  Object* back = w->roots().back();
  // Front stays active as well, so the view must pass to the camera switched on later.
  back->set_active(true);
  const Color c = w.frame().pixel(80, 45);
  EXPECT_GT(c.b, 0.25f);
  EXPECT_LT(c.r, 0.1f);
  back->set_active(false);
  w.get("Front")->set_active(false);
  // No camera: a black frame.
  EXPECT_EQ(find_pixels(w.frame(), [](Color x) { return brightness(x) > 0.01f; }).count, 0);
}

// A grey box lit from the front-top; returns the brightness of its middle.
float lit_box(OffscreenWorld& w) {
  // Every call draws a new frame, so a change to a light shows from the next call on.
  return brightness(w.frame().pixel(80, 45));
}

TEST(Offscreen, LightsColourAndIntensityShadeTheShapes) {
  OffscreenWorld w(160, 90);
  w.load(R"({"objects": [
    {"name": "Cam", "position": [0, 0, -6], "components": [{"type": "Camera"}]},
    {"name": "Settings", "components": [{"type": "RenderSettings", "ambientLight": [0.1, 0.1, 0.1]}]},
    {"name": "Sun", "rotation": [30, 0, 0], "components": [{"type": "Light", "intensity": 0.8}]},
    {"name": "Rear", "position": [0, 0, -5], "components": [
      {"type": "Light", "lightType": "Point", "color": [1, 0, 0], "intensity": 0, "range": 6}]},
    {"name": "Box", "scale": 2, "components": [{"type": "MeshRenderer", "color": [0.3, 0.3, 0.3]}]}]})");
  auto* sun = w.get("Sun")->get_component<Light>();
  auto* rear = w.get("Rear")->get_component<Light>();
  const float white = lit_box(w);
  sun->color = {0.5f, 0.5f, 0.5f, 1};  // what the rain tween does
  const float grey = lit_box(w);
  // Halving the sun's colour halves its share while the small ambient part stays, so the result is
  // slightly more than half of white and well under 0.7 of it.
  EXPECT_LT(grey, white * 0.7f);
  EXPECT_GT(grey, 0.1f);
  sun->intensity = 0;
  const float ambient = lit_box(w);
  // With the sun at 0 and the lamp still at 0, only the ambient light is left: 0.1 on a surface of
  // 0.3 gives about 0.03.
  EXPECT_NEAR(ambient, 0.03f, 0.01f);
  rear->intensity = 4;
  const Color c4 = w.frame().pixel(80, 45);
  // The doubling can be measured only while red stays below 1 at this intensity, and the box's
  // dark grey leaves room for that.
  rear->intensity = 8;
  const Color c8 = w.frame().pixel(80, 45);
  EXPECT_GT(c4.r, ambient + 0.2f);
  EXPECT_NEAR(c8.r - ambient, 2 * (c4.r - ambient), 0.05f);  // twice the light
  EXPECT_NEAR(c8.g, c4.g, 0.01f);                            // a red light adds red only
  // At z = -5 the lamp was 4 m from the box's front face at z = -1, within its range of 6; at z =
  // -8 it is 7 m away.
  rear->node().set_local_position({0, 0, -8});               // out of range
  EXPECT_NEAR(lit_box(w), ambient, 0.01f);
}

TEST(Offscreen, FogFadesFarShapesIntoItsColour) {
  OffscreenWorld w(160, 90);
  w.load(R"({"objects": [
    {"name": "Cam", "components": [{"type": "Camera", "backgroundColor": [0, 0, 0]}]},
    {"name": "Settings", "components": [{"type": "RenderSettings", "fog": true,
      "fogColor": [0, 1, 0], "fogStartDistance": 20, "fogEndDistance": 100}]},
    {"name": "Sun", "components": [{"type": "Light"}]},
    {"name": "Near", "position": [-2, 0, 8], "scale": 2, "components": [{"type": "MeshRenderer", "color": [1, 0, 0]}]},
    {"name": "Far", "position": [60, 0, 150], "scale": 30, "components": [{"type": "MeshRenderer", "color": [1, 0, 0]}]}]})");
  const FrameImage f = w.frame();
  const Camera* cam = Camera::main();
  const auto at = [&](Vec3 p) {
    const Vec3 v = cam->world_to_viewport_point(p);
    return f.pixel(int(v.x * 160), int((1 - v.y) * 90));
  };
  // The near box starts 7 m from the camera, short of the fog's start at 20, so its colour is
  // untouched.
  EXPECT_TRUE(is_red(at({-2, 0, 8})));
  // The far box is 30 m deep around z = 150, so its front face is at 135. That is past the fog's
  // end at 100, and the fog's colour replaces its red completely.
  EXPECT_TRUE(near_colour(at({60, 0, 135}), {0, 1, 0, 1}, 0.05f));
  EXPECT_TRUE(near_colour(f.pixel(2, 2), {0, 0, 0, 1}));  // the sky keeps its colour
}

// A 2 m box on a plane seen from straight above, the sun at 45 degrees
// towards +z: its shadow falls on the +z side.
std::string shadow_scene() {
  // Size 5 is half the view's height, so 200 pixels show 10 m. The box's top is 2 m up, and at 45
  // degrees its shadow reaches 2 m beyond the side at z = 1, to z = 3.
  return R"({"objects": [
    {"name": "Cam", "position": [0, 20, 0], "rotation": [90, 0, 0], "components": [
      {"type": "Camera", "orthographic": true, "orthographicSize": 5}]},
    {"name": "Sun", "rotation": [45, 0, 0], "components": [{"type": "Light"}]},
    {"name": "Ground", "scale": 40, "components": [{"type": "MeshRenderer", "mesh": "plane", "color": [0.8, 0.8, 0.8]}]},
    {"name": "Box", "position": [0, 1, 0], "scale": 2, "components": [{"type": "MeshRenderer", "color": [0.2, 0.2, 0.9]}]}]})";
}

class Shadows : public ::testing::TestWithParam<int> {};

TEST_P(Shadows, DarkenTheGroundByABody) {
  OffscreenWorld w(200, 200, GetParam());
  w.load(shadow_scene());
  const FrameImage f = w.frame();
  // 20 pixels a metre, +x to the right, +z up the picture.
  const auto ground = [&](float x, float z) {
    // Rows count downwards, so z is subtracted: ground(0, 2) reads the pixel at column 100, row
    // 60.
    return brightness(f.pixel(100 + int(x * 20), 100 - int(z * 20)));
  };
  // A spot far from the box and its shadow serves as the measure, so the checks compare brightness
  // within one picture.
  const float open = ground(-4, -4);
  EXPECT_GT(open, 0.5f);
  // Below level 3 a blob stands in for the shadow map, hence the same darkening on both sides. The
  // samples at 1.3 lie 0.3 m outside the box's sides at x = -1 and 1.
  if (GetParam() < 3) {
    // A blob all round the box's foot.
    EXPECT_LT(ground(1.3f, 0), open * 0.85f);
    EXPECT_LT(ground(-1.3f, 0), open * 0.85f);
    EXPECT_EQ(w.renderer().stats().shadow_map_size, 0);
  } else {
    // The shadow lies where the sun's rays pass the box: towards +z only.
    EXPECT_LT(ground(0, 2), open * 0.75f);
    // This spot is 0.8 m from the box on the side facing the sun, where a blob drawn as well as
    // the mapped shadow could show up.
    EXPECT_NEAR(ground(0, -1.8f), open, 0.03f);
    EXPECT_GT(w.renderer().stats().shadow_map_size, 0);
  }
}

INSTANTIATE_TEST_SUITE_P(Quality, Shadows, ::testing::Values(0, 3, 4, 5));

struct QualityCase {
  int level;
  // Measured against a picture 400 pixels wide: 240 is 60 percent, 360 is 90 percent, and from
  // level 3 the scene has full width.
  int scene_width;
  // 0 where the level uses no shadow map, in line with the limit at level 3 in the Shadows test.
  int shadow_map;
};

class QualityCost : public ::testing::TestWithParam<QualityCase> {};

TEST_P(QualityCost, ScalesResolutionShadowsAndSmoothing) {
  OffscreenWorld w(400, 200, GetParam().level);
  w.load(red_box_scene());
  // The stats describe a drawn frame, so one has to be drawn before they are read.
  w.frame();
  const RenderStats& s = w.renderer().stats();
  EXPECT_EQ(s.scene_width, GetParam().scene_width);
  EXPECT_EQ(s.shadow_map_size, GetParam().shadow_map);
  // Smoothing is checked only at levels 5 and 0; for levels 2 and 3 the test settles the scene
  // width and shadow map alone.
  if (GetParam().level == 5) {
    // Multisampling on a GPU; the smoothing pass on a software rasteriser.
    EXPECT_TRUE(w.renderer().software_gl() ? s.fxaa && s.msaa_samples == 0 : s.msaa_samples == 4);
  }
  if (GetParam().level == 0) {
    EXPECT_FALSE(s.fxaa);
    EXPECT_EQ(s.msaa_samples, 0);
  }
}

INSTANTIATE_TEST_SUITE_P(Levels, QualityCost,
                         ::testing::Values(QualityCase{0, 240, 0}, QualityCase{2, 360, 0},
                                           QualityCase{3, 400, 1024}, QualityCase{5, 400, 2048}));

// A white square turned on black, lit evenly: drawn without smoothing, each pixel
// is one colour or the other; smoothed (at 4 and 5), its slanted edges get pixels
// in between, while the inside and the background keep their colours.
class EdgeSmoothing : public ::testing::TestWithParam<int> {};

TEST_P(EdgeSmoothing, BlendsHardEdgesOnlyWhenTheLevelSmoothes) {
  const int level = GetParam();
  OffscreenWorld w(200, 200, level);
  // Full ambient light and no lamp give the square one even brightness, so values in between can
  // come only from its edges.
  w.load(R"({"objects": [
    {"name": "Cam", "position": [0, 0, -10], "components": [{"type": "Camera",
      "orthographic": true, "orthographicSize": 5, "backgroundColor": [0, 0, 0]}]},
    {"name": "Settings", "components": [{"type": "RenderSettings", "ambientLight": [1, 1, 1]}]},
    {"name": "Square", "rotation": [0, 0, 20], "scale": [5, 5, 1],
     "components": [{"type": "MeshRenderer", "color": [1, 1, 1]}]}]})");
  const FrameImage f = w.frame();
  const RenderStats& s = w.renderer().stats();
  const bool smoothed = level >= 4;
  // Multisampling smoothes on a GPU at 5; the pass does it everywhere else from 4.
  EXPECT_EQ(s.fxaa, level == 4 || (level == 5 && w.renderer().software_gl()));
  const float inside = brightness(f.pixel(100, 100));
  EXPECT_NEAR(inside, 0.8f, 0.02f);
  EXPECT_LT(brightness(f.pixel(3, 3)), 0.01f);
  // The margin of 0.08 at both ends keeps small rounding differences out: with an inside of 0.8,
  // only values from 0.08 to 0.72 count as blended.
  const PixelBox between = find_pixels(f, [&](Color c) {
    const float b = brightness(c);
    return b > 0.08f && b < inside - 0.08f;
  });
  if (smoothed) {
    EXPECT_GT(between.count, 60) << "the edges are smoothed";
    // Only along the edges: within the square's bounds (100 px across, turned).
    EXPECT_GT(between.min_x, 30);
    // Turned by 20 degrees, the square reaches 50 x (cos 20 + sin 20), about 64 pixels, from the
    // centre: columns 36 to 164. The bounds leave 6 pixels to spare.
    EXPECT_LT(between.max_x, 170);
  } else {
    EXPECT_EQ(between.count, 0) << "hard edges";
  }
}

// Starts at 3, the lowest level that QualityCost finds drawn at full width; scaling up a smaller
// picture could blend the edges by itself.
INSTANTIATE_TEST_SUITE_P(Quality, EdgeSmoothing, ::testing::Values(3, 4, 5));

TEST(Offscreen, SeeThroughShapesBlendAndInvisibleOnesDrawNothing) {
  OffscreenWorld w(160, 90);
  w.load(R"({"objects": [
    {"name": "Cam", "position": [0, 0, -6], "components": [{"type": "Camera", "backgroundColor": [0, 0, 1]}]},
    {"name": "Settings", "components": [{"type": "RenderSettings", "ambientLight": [1, 1, 1]}]},
    {"name": "Glass", "scale": 2, "components": [{"type": "MeshRenderer", "color": [1, 0, 0, 0.5]}]},
    {"name": "Trigger", "position": [2, 0, 0], "scale": 1.5, "components": [{"type": "MeshRenderer", "color": [1, 1, 1, 0]}]}]})");
  const FrameImage f = w.frame();
  const Color glass = f.pixel(80, 45);
  // Half the glass and half the background are mixed. Full ambient light shows a colour of 1 as
  // about 0.8, as in EdgeSmoothing, so red comes to 0.4, and half of the blue behind gives 0.5.
  EXPECT_NEAR(glass.r, 0.4f, 0.12f);
  EXPECT_NEAR(glass.b, 0.5f, 0.1f);
  // The box with alpha 0 is 1.5 m wide around x = 2 and does not overlap the glass, which ends at
  // x = 1. The sample is taken 6 pixels right of its centre, so plain background is expected
  // there.
  const Vec3 t = Camera::main()->world_to_viewport_point({2, 0, 0});
  EXPECT_TRUE(near_colour(f.pixel(int(t.x * 160) + 6, int((1 - t.y) * 90)), {0, 0, 1, 1}));
}

TEST(Offscreen, ParticlesAndSkidMarksShow) {
  OffscreenWorld w(200, 200);
  w.load(R"({"objects": [
    {"name": "Cam", "position": [0, 20, 0], "rotation": [90, 0, 0], "components": [
      {"type": "Camera", "orthographic": true, "orthographicSize": 5}]},
    {"name": "Settings", "components": [{"type": "RenderSettings", "ambientLight": [1, 1, 1]}]},
    {"name": "Ground", "scale": 40, "components": [{"type": "MeshRenderer", "mesh": "plane", "color": [0.9, 0.9, 0.9]}]},
    {"name": "Skids", "components": [{"type": "SkidMarks", "markWidth": 0.5, "color": [0, 0, 0, 1]}]},
    {"name": "Puffs", "position": [3, 1, 3], "rotation": [-90, 0, 0], "components": [
      {"type": "ParticleEmitter", "startColor": [0, 1, 0, 1], "startSize": 1, "startSpeed": 0.5,
       "rateOverTime": 20, "spreadAngle": 0}]}]})");
  auto* skids = w.get("Skids")->get_component<SkidMarks>();
  // No earlier mark to join on to; each later call passes the index returned by the one before,
  // which makes the marks one strip.
  int last = -1;
  // Nine marks 1 m apart from x = -4 to 4 make eight pieces, or 160 pixels at 20 a metre.
  for (int i = 0; i <= 8; ++i)
    last = skids->AddSkidMark({-4.0f + float(i), 0, -3}, {0, 1, 0}, 1, last);
  const FrameImage f = w.frame(30);
  // The strip runs along z = -3 (pixel row 160) from x = -4 to 4.
  const PixelBox dark = find_pixels(f, [](Color c) { return brightness(c) < 0.3f; });
  EXPECT_NEAR(dark.centre_y(), 160.0f, 2.0f);
  EXPECT_NEAR(float(dark.width()), 160.0f, 4.0f);
  // The mark width of 0.5 m is 10 pixels.
  EXPECT_NEAR(float(dark.height()), 10.0f, 2.0f);
  // Asks for strong green with clearly weaker red, which keeps out the grey ground, where the two
  // are equal, and the black strip.
  const PixelBox green = find_pixels(f, [](Color c) { return c.g > 0.8f && c.r < 0.75f; });
  EXPECT_GT(green.count, 50);
  // The emitter at x = 3, z = 3 maps to column 100 + 60 and row 100 - 60. It points up at the
  // camera, so rising does not shift the puffs in this orthographic view.
  EXPECT_NEAR(green.centre_x(), 160.0f, 12.0f);
  EXPECT_NEAR(green.centre_y(), 40.0f, 12.0f);
}

// A streak emitter's drops are moved by the GPU from how they started: a drop
// shows as a thin line from where it was `streak` seconds ago to where it is,
// holds still while the game is paused, and is gone when it dies or the
// emitter is switched off; a drop born later in a freed slot shows in its place.
TEST(Offscreen, RainDropsAreThinStreaksAlongTheirFall) {
  OffscreenWorld w(200, 200);
  w.load(R"({"objects": [
    {"name": "Cam", "position": [0, 0, -20], "components": [
      {"type": "Camera", "orthographic": true, "orthographicSize": 5,
       "backgroundColor": [0, 0, 0]}]},
    {"name": "Cloud", "position": [0, 4, 0], "rotation": [90, 0, 0], "components": [
      {"type": "ParticleEmitter", "startColor": [1, 1, 1, 1], "startSpeed": 10,
       "rateOverTime": 0, "startLifetime": 0.9, "spreadAngle": 0, "streak": 0.1}]}]})");
  Object* cloud = w.get("Cloud");
  auto* rain = cloud->get_component<ParticleEmitter>();
  const auto lit = [](Color c) { return brightness(c) > 0.15f; };
  // 20 pixels a metre; world y = 0 is row 100.
  const auto row = [](float y) { return 100.0f - 20.0f * y; };
  // The rate is 0, so drops come only from calls to emit and there is one at a time to measure.
  rain->emit(1);
  // From y = 4 at 10 m/s the drop's head reaches -1 after 0.5 s. A streak of 0.1 s is 1 m long, so
  // the tail is at 0.
  PixelBox drop = find_pixels(w.frame(30), lit);  // half a second: from y = 0 down to -1
  EXPECT_NEAR(float(drop.min_y), row(0.0f), 3.0f);
  EXPECT_NEAR(float(drop.max_y), row(-1.0f), 3.0f);
  EXPECT_NEAR(drop.centre_x(), 100.0f, 2.0f);
  EXPECT_LE(drop.width(), 4);
  // Frames are still drawn while game time stands still. The drop's place follows from its age in
  // game time, so its rows must match exactly, without a tolerance.
  w->clock().set_time_scale(0);
  const PixelBox paused = find_pixels(w.frame(20), lit);
  EXPECT_EQ(paused.min_y, drop.min_y);
  EXPECT_EQ(paused.max_y, drop.max_y);
  // The 20 paused frames do not age the drop: 0.5 s before the pause and 0.5 s after it take it
  // past its lifetime of 0.9 s.
  w->clock().set_time_scale(1);
  EXPECT_EQ(find_pixels(w.frame(30), lit).count, 0);  // it died at 0.9 s
  rain->emit(1);
  drop = find_pixels(w.frame(12), lit);  // 0.2 s: from y = 3 down to 2
  EXPECT_NEAR(float(drop.min_y), row(3.0f), 3.0f);
  EXPECT_NEAR(float(drop.max_y), row(2.0f), 3.0f);
  // The drop is only 0.2 s old and has 0.7 s left to live, so switching the emitter off is what
  // must make it vanish.
  cloud->set_active(false);
  EXPECT_EQ(find_pixels(w.frame(), lit).count, 0);
  cloud->set_active(true);
  rain->emit(1);
  EXPECT_GT(find_pixels(w.frame(12), lit).count, 0);
}

TEST(Offscreen, AScreenshotIsThePngOfTheLastFrame) {
  OffscreenWorld w(320, 180);
  w.load(red_box_scene());
  const FrameImage frame = w.frame(2);
  const auto file = w.data_dir() / "shot.png";
  std::string error;
  ASSERT_TRUE(w.renderer().save_screenshot(file, &error)) << error;
  FrameImage png;
  ASSERT_TRUE(read_png(file, png, &error)) << error;
  EXPECT_EQ(png.width, 320);
  EXPECT_EQ(png.height, 180);
  // PNG keeps every pixel exactly, so the bytes can be compared without a tolerance.
  EXPECT_EQ(png.rgba, frame.rgba);
  // The folders in this path do not exist; the call has to report that and return false.
  EXPECT_FALSE(w.renderer().save_screenshot(w.data_dir() / "no" / "such" / "dir.png", &error));
  EXPECT_NE(error.find("cannot write"), std::string::npos);
}

TEST(Offscreen, NoWindowWithoutADisplayIsAClearError) {
  TestWorld w;
  const char* old = std::getenv("SDL_VIDEODRIVER");
  // Copied because the setenv below may invalidate the pointer that getenv returned; after that,
  // old is only tested for null.
  const std::string saved = old ? old : "";
  setenv("SDL_VIDEODRIVER", "dummy", 1);  // SDL's driver without OpenGL
  DisplayOptions o;
  o.mode = DisplayMode::Window;
  std::string error;
  Renderer& r = w->system<Renderer>();
  const bool opened = r.open(o, &error);
  // Put back before the checks, so that the offscreen display opened below and later tests in this
  // process see the former setting. A variable that was not set is removed, since an empty value
  // is not the same as none.
  if (old)
    setenv("SDL_VIDEODRIVER", saved.c_str(), 1);
  else
    unsetenv("SDL_VIDEODRIVER");
  EXPECT_FALSE(opened);
  // rfind with position 0 matches only at the start, so the message has to begin with these words.
  EXPECT_EQ(error.rfind("no window: ", 0), 0u) << error;
  EXPECT_TRUE(Log::contains(LogLevel::Error, "no window"));
  EXPECT_FALSE(r.has_gpu());
  // A failed open must leave the renderer as if it had never been opened, which lets the steps
  // below run without drawing.
  EXPECT_EQ(r.mode(), DisplayMode::None);
  w.step(3);  // the game goes on, headless
  // The offscreen display still opens afterwards.
  o.mode = DisplayMode::Offscreen;
  // The same renderer is used again, so the failed attempt must leave nothing behind that blocks a
  // second one.
  EXPECT_TRUE(r.open(o, &error)) << error;
}

}  // namespace
}  // namespace wh::test
