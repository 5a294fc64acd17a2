// The rig's camera slides in front of a wall between it and the pivot, and
// back out when the wall is gone, on the real physics.
#include "actors/camera_occlusion_protector.hpp"

#include <gtest/gtest.h>

#include <cmath>

#include "character_fixture.hpp"

namespace wh::test {
namespace {

// Pivot at 1.6 m looking along +z; the camera 2.5 behind it with its own offsets.
constexpr const char* RIG =
    R"({"name": "Rig", "children": [{"name": "Pivot", "position": [0, 1.6, 0],
  "children": [{"name": "Cam", "position": [0.4, 0.2, -2.5], "components": [
    {"type": "Camera", "fieldOfView": 60, "nearClipPlane": 0.3, "aspect": 1.5},
    {"type": "CameraOcclusionProtector"}]}]}]})";

class CameraOcclusionProtectorTest : public OnFootTest {
 protected:
  void SetUp() override {
    OnFootTest::SetUp();
    // The wall's near face is 1.4 behind the pivot.
    tw.load(scene_json({RIG, box_json("Wall", {0, 1.5f, -1.5f}, {10, 10, 0.2f})}));
    tw.step();
    protector = tw->find("Cam")->get_component<CameraOcclusionProtector>();
  }
  Vec3 cam() { return tw->find("Cam")->node().local_position(); }

  CameraOcclusionProtector* protector = nullptr;
};

TEST_F(CameraOcclusionProtectorTest, ProbeIsTheHalfDiagonalOfTheWidenedNearPlane) {
  const float half_height = std::tan(30 * math::DEG2RAD) * 0.3f * 1.2f;
  EXPECT_NEAR(protector->nearClipPlaneHalfHeight, half_height, 1e-5f);
  EXPECT_NEAR(protector->nearClipPlaneHalfWidth, half_height * 1.5f, 1e-5f);
  EXPECT_NEAR(protector->sphereCastRadius, std::hypot(half_height, half_height * 1.5f), 1e-5f);
}

TEST_F(CameraOcclusionProtectorTest, PullsInFrontOfTheWallAndBackOutOnceItIsGone) {
  // The sphere touches the face at 1.4 - r; the camera goes to hit + r = 1.4.
  tw.step(6);  // 0.1 s
  EXPECT_NEAR(cam().z, -1.4f, 0.03f);
  EXPECT_NEAR(cam().x, 0.4f, 1e-5f);
  EXPECT_NEAR(cam().y, 0.2f, 1e-5f);
  EXPECT_LT(glm::distance(tw->find("Cam")->node().position(), tw->find("Pivot")->node().position()),
            2.0f);

  tw->find("Wall")->set_active(false);
  tw.step(12);  // 0.2 s
  EXPECT_NEAR(cam().z, -2.5f, 0.01f);
  EXPECT_NEAR(cam().x, 0.4f, 1e-5f);
  EXPECT_NEAR(cam().y, 0.2f, 1e-5f);
}

TEST_F(CameraOcclusionProtectorTest, IgnoredLayersDoNotPullTheCameraIn) {
  tw->find("Wall")->set_layer(9);
  protector->ignoreLayerMask = 1 << 9;
  tw.step(12);
  EXPECT_NEAR(cam().z, -2.5f, 0.01f);
}

TEST_F(CameraOcclusionProtectorTest, NearPlaneCornersSurroundThePointInFront) {
  const Vec3 at(1, 2, 3);
  const ClipPlaneCornerPoints c = protector->GetNearClipPlaneCornerPoints(at);
  const Node& n = tw->find("Cam")->node();
  const Vec3 centre = at + n.forward() * 0.3f;
  EXPECT_LT(glm::distance((c.UpperLeft() + c.LowerRight()) * 0.5f, centre), 1e-5f);
  EXPECT_LT(glm::distance((c.UpperRight() + c.LowerLeft()) * 0.5f, centre), 1e-5f);
  EXPECT_NEAR(glm::dot(c.UpperRight() - c.UpperLeft(), n.right()),
              2 * protector->nearClipPlaneHalfWidth, 1e-5f);
  EXPECT_NEAR(glm::dot(c.UpperLeft() - c.LowerLeft(), n.up()),
              2 * protector->nearClipPlaneHalfHeight, 1e-5f);
}

TEST(CameraOcclusionProtectorCheck, RangesOfTheTuningFieldsAreEnforced) {
  TestWorld tw;
  const std::string bad = R"({"objects": [{"name": "P", "children": [{"name": "C", "components": [
    {"type": "Camera"}, {"type": "CameraOcclusionProtector", "distanceToTarget": 6}]}]}]})";
  EXPECT_NE(tw.load_error(bad).find("distanceToTarget"), std::string::npos);
}

}  // namespace
}  // namespace wh::test
