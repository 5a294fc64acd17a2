// What the UI draws, offscreen at 640 x 360: half the canvas' reference size,
// so one pixel is two canvas units. No camera: the background is black.
#include <gtest/gtest.h>

#include "platform/core/log.hpp"
#include "platform/core/world.hpp"
#include "platform/render/render_fixture.hpp"
#include "platform/render/render_texture.hpp"
#include "platform/ui/canvas_group.hpp"
#include "platform/ui/image.hpp"
#include "platform/ui/text.hpp"
#include "platform/ui/ui.hpp"

namespace wh::test {
namespace {

constexpr int W = 640, H = 360;

// The threshold passes over the faint pixels of smoothed edges, so a count of zero means nothing
// clearly visible rather than pure black.
bool lit(Color c) {
  return brightness(c) > 0.2f;
}

// Takes the children as JSON objects separated by commas and puts them under a single Canvas.
std::string canvas_with(const std::string& children) {
  return R"({"objects": [{"name": "Canvas", "components": [{"type": "Canvas"}], "children": [)" +
         children + "]}]}";
}

// Counts lit pixels inside and outside a pixel rect.
std::pair<int, int> lit_inside_outside(const FrameImage& f, int x0, int y0, int x1, int y1) {
  // The far edges x1 and y1 are excluded: 220 to 420 covers 200 columns, and a lit pixel at x =
  // 420 counts as outside.
  int in = 0, out = 0;
  for (int y = 0; y < f.height; ++y)
    for (int x = 0; x < f.width; ++x) {
      if (!lit(f.pixel(x, y))) continue;
      (x >= x0 && x < x1 && y >= y0 && y < y1 ? in : out)++;
    }
  return {in, out};
}

// The fields are pasted in after a comma, so a case must supply at least one JSON member.
struct TextCase {
  const char* name;
  const char* fields;
};

class UiTextDraws : public ::testing::TestWithParam<TextCase> {};

// The sentence is far too long for one line of the rect, so text that is neither wrapped nor cut
// off would light pixels outside it.
TEST_P(UiTextDraws, PixelsInsideItsRectAndNoneOutside) {
  OffscreenWorld w(W, H);
  ASSERT_TRUE(w.opened());
  // 400 x 120 canvas units at the centre: pixels 220..420 x 150..210.
  w.load(canvas_with(std::string(R"({"name": "Label", "components": [
      {"type": "UiRect", "sizeDelta": [400, 120]},
      {"type": "Text", "color": [1, 1, 1], "fontSize": 40,
       "text": "The quick brown fox jumps over the lazy dog, again and again and again", )") +
                     GetParam().fields + "}]}"));
  const FrameImage f = w.frame();
  const auto [in, out] = lit_inside_outside(f, 220, 150, 420, 210);
  // A floor well below the rect's 12000 pixels: it proves that text was drawn without depending on
  // exact glyph shapes.
  EXPECT_GT(in, 300);
  EXPECT_EQ(out, 0);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, UiTextDraws,
    ::testing::Values(TextCase{"wrapped", R"("wrap": true)"},
                      TextCase{"one_long_line", R"("wrap": false, "alignment": "MiddleCenter")"},
                      TextCase{"bold_lower_right", R"("bold": true, "alignment": "LowerRight")"},
                      TextCase{"tight_lines", R"("lineSpacing": 0.8)"}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(UiText, AlignmentPlacesTheLines) {
  OffscreenWorld w(W, H);
  w.load(canvas_with(R"({"name": "Label", "components": [
      {"type": "UiRect", "sizeDelta": [600, 300]},
      {"type": "Text", "color": [1, 1, 1], "fontSize": 30, "text": "Hi", "alignment": "UpperLeft"}]})"));
  const PixelBox upper_left = find_pixels(w.frame(), lit);
  // Changed on the live component after a frame was drawn, so the next frame has to lay the text
  // out again rather than reuse the old lines.
  w.get("Label")->get_component<Text>()->alignment = "LowerRight";
  const PixelBox lower_right = find_pixels(w.frame(), lit);
  ASSERT_GT(upper_left.count, 0);
  ASSERT_GT(lower_right.count, 0);
  // The rect spans pixels 170..470 x 105..255.
  EXPECT_LT(upper_left.min_x, 180);
  // Pixel rows count downwards, so a small min_y means near the top. The limits leave 10 to 15
  // pixels from the rect's edges for the space around the glyphs.
  EXPECT_LT(upper_left.min_y, 120);
  EXPECT_GT(lower_right.max_x, 455);
  EXPECT_GT(lower_right.max_y, 240);
}

TEST(UiText, AMissingFontIsLoggedAndABuiltInFaceDraws) {
  OffscreenWorld w(W, H);
  // Set before the scene loads, so no frame has drawn this label with another font.
  w->system<Ui>().set_font_files("/nonexistent/Regular.ttf", "/nonexistent/Bold.ttf");
  w.load(canvas_with(R"({"name": "Label", "components": [
      {"type": "UiRect", "sizeDelta": [400, 120]},
      {"type": "Text", "color": [1, 1, 1], "fontSize": 40, "text": "FALLBACK 123"}]})"));
  const auto [in, out] = lit_inside_outside(w.frame(), 220, 150, 420, 210);
  // The floor is lower than for the long sentence because this short text covers fewer pixels.
  EXPECT_GT(in, 100);
  EXPECT_EQ(out, 0);
  EXPECT_TRUE(Log::contains(LogLevel::Error, "/nonexistent/Regular.ttf"));
  EXPECT_TRUE(Log::contains("built-in block face"));
}

// Builds a red panel of 200 x 100 canvas units, 100 x 50 pixels, at the centre. The group text
// holds components for the panel's parent, so their effect has to reach the panel through the
// hierarchy.
std::string red_panel(const std::string& group = "") {
  return canvas_with(R"({"name": "Group", "components": [)" + group + R"(], "children": [
      {"name": "Panel", "components": [{"type": "UiRect", "sizeDelta": [200, 100]},
        {"type": "Image", "color": [1, 0, 0]}]}]})");
}

TEST(UiPanel, SlidingByItsLocalHeightMovesItsPixels) {
  OffscreenWorld w(W, H);
  w.load(red_panel());
  const PixelBox before = find_pixels(w.frame(), is_red);
  ASSERT_EQ(before.width(), 100);
  ASSERT_EQ(before.height(), 50);
  Object* panel = w.get("Panel");
  // Canvas heights grow upwards and pixel rows downwards: 100 units up is 50 pixels, which lowers
  // centre_y by 50.
  panel->node().set_local_position({0, 100, 0});  // up by its height
  const PixelBox after = find_pixels(w.frame(), is_red);
  EXPECT_EQ(after.count, before.count);
  EXPECT_FLOAT_EQ(after.centre_y(), before.centre_y() - 50);
  EXPECT_FLOAT_EQ(after.centre_x(), before.centre_x());
  panel->node().set_local_scale(Vec3(0.5f));
  const PixelBox scaled = find_pixels(w.frame(), is_red);
  // Half of 100 pixels. The centre stays where the slide left it, so the panel shrinks about its
  // middle and keeps its offset.
  EXPECT_EQ(scaled.width(), 50);
  EXPECT_NEAR(scaled.centre_y(), after.centre_y(), 0.5f);
}

TEST(UiGroup, OpacityMultipliesAndZeroHidesFromDrawingAndHitTests) {
  OffscreenWorld w(W, H);
  w.load(red_panel(R"({"type": "CanvasGroup", "alpha": 1})"));
  auto* group = w.get("Group")->get_component<CanvasGroup>();
  Ui& ui = w->system<Ui>();
  EXPECT_NEAR(w.frame().pixel(320, 180).r, 1.0f, 0.01f);
  group->alpha = 0.5f;
  // Full red at half opacity over black gives 0.5. The panel is still found by the hit test below,
  // as only zero opacity takes it out.
  EXPECT_NEAR(w.frame().pixel(320, 180).r, 0.5f, 0.02f);
  EXPECT_EQ(ui.hit_test({320, 180}).object, w.get("Panel"));
  group->alpha = 0;
  EXPECT_EQ(find_pixels(w.frame(), lit).count, 0);
  EXPECT_EQ(ui.hit_test({320, 180}).object, nullptr);
}

// One partial fill of a square of 100 x 100 pixels centred on (320, 180). The share fixes how many
// pixels are lit and the bounds fix on which side they lie; either check alone would pass a wrong
// fill.
struct FillCase {
  const char* name;
  const char* fields;
  float share;                     // of the full square
  int x_min, x_max, y_min, y_max;  // where the pixels must lie
};

class UiImageFill : public ::testing::TestWithParam<FillCase> {};

TEST_P(UiImageFill, DrawsItsShare) {
  OffscreenWorld w(W, H);
  // 200 x 200 canvas units: pixels 270..370 x 130..230.
  w.load(canvas_with(std::string(R"({"name": "Dial", "components": [
      {"type": "UiRect", "sizeDelta": [200, 200]},
      {"type": "Image", "imageType": "Filled", )") +
                     GetParam().fields + "}]}"));
  const PixelBox b = find_pixels(w.frame(), lit);
  // A quarter is 2500 of the 10000 pixels; the 150 to spare is for pixels along slanted or
  // smoothed edges.
  EXPECT_NEAR(float(b.count), GetParam().share * 10000.0f, 150.0f);
  // An empty fill has no box to compare, so the zero bounds of that case go unused; the count
  // above has already been checked.
  if (b.count == 0) return;
  EXPECT_GE(b.min_x, GetParam().x_min);
  EXPECT_LE(b.max_x, GetParam().x_max);
  EXPECT_GE(b.min_y, GetParam().y_min);
  EXPECT_LE(b.max_y, GetParam().y_max);
}

// A quarter clockwise from the top covers the upper right, x 320 to 370 and y 130 to 180; the
// bounds 319 and 181 allow one pixel of overlap at the centre. Half anticlockwise from the bottom
// goes up the right side, so it spans the full height. A horizontal 0.3 is 30 of 100 columns,
// ending at 300.
INSTANTIATE_TEST_SUITE_P(
    Cases, UiImageFill,
    ::testing::Values(FillCase{"radial_quarter_from_top_clockwise",
                               R"("fillOrigin": 2, "fillAmount": 0.25)", 0.25f, 319, 370, 130, 181},
                      FillCase{"radial_half_from_bottom_anticlockwise",
                               R"("fillOrigin": 0, "fillClockwise": false, "fillAmount": 0.5)",
                               0.5f, 319, 370, 130, 230},
                      FillCase{"radial_full", R"("fillAmount": 1)", 1.0f, 270, 370, 130, 230},
                      FillCase{"radial_none", R"("fillAmount": 0)", 0.0f, 0, 0, 0, 0},
                      FillCase{"horizontal_from_left",
                               R"("fillMethod": "Horizontal", "fillAmount": 0.3)", 0.3f, 270, 300,
                               130, 230},
                      FillCase{"vertical_from_top",
                               R"("fillMethod": "Vertical", "fillOrigin": 1, "fillAmount": 0.5)",
                               0.5f, 270, 370, 130, 180}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(UiImage, APictureShowsItsShape) {
  OffscreenWorld w(W, H);
  w.load(canvas_with(R"({"name": "Knob", "components": [
      {"type": "UiRect", "sizeDelta": [200, 200]}, {"type": "Image", "picture": "circle"}]})"));
  const FrameImage f = w.frame();
  EXPECT_GT(brightness(f.pixel(320, 180)), 0.9f);
  // The disc leaves the square's corners clear.
  EXPECT_LT(brightness(f.pixel(272, 132)), 0.05f);
  // This pixel is 47 to the right of and 47 below the centre, about 66 away, well beyond the
  // disc's radius of 50.
  EXPECT_LT(brightness(f.pixel(367, 227)), 0.05f);
  const PixelBox b = find_pixels(f, lit);
  // The area of the disc is about 7854 pixels; the tolerance takes in rim pixels that fall on
  // either side of the lit threshold.
  EXPECT_NEAR(float(b.count), 3.14159f * 50 * 50, 300.0f);
}

// Follows a picture through two stages: a camera looking straight down draws a red box on blue
// into a 64 x 64 texture, and a RawImage shows that texture enlarged to 128 x 128 pixels in the
// lower right corner.
TEST(UiRawImage, ShowsWhatItsCameraDrew) {
  OffscreenWorld w(W, H);
  w.load(R"({"objects": [
    {"name": "MapView", "components": [{"type": "RenderTexture", "width": 64, "height": 64}]},
    {"name": "MapCam", "position": [0, 10, 0], "rotation": [90, 0, 0], "components": [
      {"type": "Camera", "orthographic": true, "orthographicSize": 4,
       "backgroundColor": [0, 0, 1], "targetTexture": "MapView"}]},
    {"name": "Box", "position": [2, 0, 0], "components": [{"type": "MeshRenderer", "color": [1, 0, 0]}]},
    {"name": "Canvas", "components": [{"type": "Canvas"}], "children": [
      {"name": "Map", "components": [
        {"type": "UiRect", "anchorMin": [1, 0], "anchorMax": [1, 0], "pivot": [1, 0], "sizeDelta": [256, 256]},
        {"type": "RawImage", "texture": "MapView"}]}]}]})");
  const FrameImage f = w.frame();
  // The map fills pixels 512..640 x 232..360; the rest has no camera: black.
  const PixelBox red = find_pixels(f, is_red);
  const PixelBox blue = find_pixels(f, [](Color c) { return c.b > 0.9f && c.r < 0.1f; });
  ASSERT_GT(red.count, 50);
  // The map has 16384 pixels, most of them background, so this fails if the texture is shown only
  // in small part.
  EXPECT_GT(blue.count, 5000);
  EXPECT_GE(red.min_x, 512);
  EXPECT_GE(red.min_y, 232);
  EXPECT_GE(blue.min_x, 512);
  // Seen from above with +z up the view, +x is to the right: the box is right of the centre.
  EXPECT_GT(red.centre_x(), 576.0f);
  // The box shares the camera's z, so it lies on the map's middle row: 232 + 64 = 296.
  EXPECT_NEAR(red.centre_y(), 296.0f, 3.0f);
  // The threshold is close to zero, so even a faint trace left of the map would move min_x below
  // 512; the camera must draw into its texture and not onto the screen.
  EXPECT_EQ(find_pixels(f, [](Color c) { return brightness(c) > 0.01f; }).min_x, 512);
}

}  // namespace
}  // namespace wh::test
