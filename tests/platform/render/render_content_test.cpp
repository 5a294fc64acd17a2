// Render components with settings that cannot work refuse the scene.
#include <gtest/gtest.h>

#include "support/test_world.hpp"

namespace wh::test {
namespace {

// One scene component that is well-formed JSON but carries a setting the loader must refuse. The
// parameterised test splices `component` into a scene, loads it and looks for `message` in the
// error text.
struct BadContent {
  // Becomes the suffix of the gtest case, so it must be unique in the list and hold only letters,
  // digits and underscores.
  const char* name;
  const char* component;
  // Matched as a substring, so a case may give just a fragment: "fieldOfView" is enough for
  // wide_fov.
  const char* message;
};

class RenderContent : public ::testing::TestWithParam<BadContent> {};

TEST_P(RenderContent, IsRefusedAtLoad) {
  TestWorld w;
  // The component is the sole entry of the sole object, which fixes the path checked below at
  // index 0 for both.
  const std::string error = w.load_error(
      std::string(R"({"objects": [{"name": "X", "components": [)") + GetParam().component + "]}]}");
  EXPECT_NE(error.find("/objects/0/components/0"), std::string::npos) << error;
  EXPECT_NE(error.find(GetParam().message), std::string::npos) << error;
  // The object itself is valid, so a count of 0 shows that a bad component leaves no half-loaded
  // object behind.
  EXPECT_EQ(w->object_count(), 0u);
}

// Cases set only the fields they need. empty_texture gives just width 0, so its "0 x 256" also
// relies on a default height of 256.
INSTANTIATE_TEST_SUITE_P(
    Cases, RenderContent,
    ::testing::Values(
        BadContent{"unknown_mesh", R"({"type": "MeshRenderer", "mesh": "pyramid"})",
                   "unknown mesh 'pyramid'"},
        BadContent{"near_plane_zero", R"({"type": "Camera", "nearClipPlane": 0})",
                   "nearClipPlane must be above 0"},
        BadContent{"far_before_near",
                   R"({"type": "Camera", "nearClipPlane": 5, "farClipPlane": 1})",
                   "farClipPlane must be beyond"},
        BadContent{"wide_fov", R"({"type": "Camera", "fieldOfView": 200})", "fieldOfView"},
        BadContent{"spot_light", R"({"type": "Light", "lightType": "Spot"})",
                   "unknown lightType 'Spot'"},
        BadContent{"zero_range", R"({"type": "Light", "lightType": "Point", "range": 0})",
                   "range must be above 0"},
        BadContent{"empty_texture", R"({"type": "RenderTexture", "width": 0})",
                   "render texture size 0 x 256"},
        BadContent{"negative_rate", R"({"type": "ParticleEmitter", "rateOverTime": -1})",
                   "rateOverTime must not be negative"},
        BadContent{"no_lifetime", R"({"type": "ParticleEmitter", "startLifetime": 0})",
                   "startLifetime must be above 0"},
        BadContent{"no_marks", R"({"type": "SkidMarks", "maxMarks": 0})", "maxMarks must be"},
        BadContent{"fog_backwards",
                   R"({"type": "RenderSettings", "fogStartDistance": 50, "fogEndDistance": 10})",
                   "fogEndDistance must be beyond"}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace wh::test
