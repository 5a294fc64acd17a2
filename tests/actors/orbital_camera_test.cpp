// The orbit camera's pitch has no limit: it passes over the top.
#include "actors/orbital_camera.hpp"

#include <gtest/gtest.h>

#include <cmath>

#include "character_fixture.hpp"

namespace wh::test {
namespace {

TEST_F(OnFootTest, OrbitalCameraPassesOverTheTopLookingAtItsTarget) {
  tw.load(scene_json({R"({"name": "Centre", "position": [1, 2, 3]})",
                      R"({"name": "Orbit", "components": [
                          {"type": "OrbitalCamera", "target": "Centre"}]})"}));
  script().set_axis("Mouse Y", -2);  // pitch +10 a frame
  const Vec3 centre(1, 2, 3);
  for (int frame = 1; frame <= 12; ++frame) {
    tw.step();
    const Node& n = tw->find("Orbit")->node();
    const float pitch = 10.0f * float(frame);
    const float r = pitch * math::DEG2RAD;
    SCOPED_TRACE(pitch);
    EXPECT_NEAR(tw->find("Orbit")->get_component<OrbitalCamera>()->yAxis, pitch, 1e-3f);
    const Vec3 expected = centre + Vec3(0, 10 * std::sin(r), -10 * std::cos(r));
    EXPECT_LT(glm::distance(n.position(), expected), 1e-3f);
    EXPECT_GT(glm::dot(n.forward(), glm::normalize(centre - n.position())), 0.9999f);
  }
  // At 120 degrees it is beyond the top, on the far side of the target.
  EXPECT_GT(tw->find("Orbit")->node().position().z, centre.z + 4);
}

TEST_F(OnFootTest, OrbitalCameraYawsWithTheHorizontalAxis) {
  tw.load(scene_json({R"({"name": "Centre"})", R"({"name": "Orbit", "components": [
                          {"type": "OrbitalCamera", "target": "Centre", "speed": 3}]})"}));
  script().set_axis("Mouse X", 10);  // 30 degrees a frame
  tw.step(3);
  const Vec3 p = tw->find("Orbit")->node().position();
  EXPECT_NEAR(p.x, -10, 1e-3f) << "yaw 90: the camera sits on the target's -x side";
  EXPECT_NEAR(p.z, 0, 1e-3f);
}

}  // namespace
}  // namespace wh::test
