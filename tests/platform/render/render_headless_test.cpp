// The render components without a display: they keep their state and the
// game's calls work, but nothing is drawn.
#include <gtest/gtest.h>

#include "platform/core/log.hpp"
#include "platform/core/world.hpp"
#include "platform/render/camera.hpp"
#include "platform/render/particle_emitter.hpp"
#include "platform/render/renderer.hpp"
#include "platform/render/skid_marks.hpp"
#include "support/test_world.hpp"

namespace wh::test {
namespace {

TEST(RenderHeadless, RunsTheSceneAndDrawsNothing) {
  TestWorld w;
  w.load(R"({"objects": [
    {"name": "Cam", "position": [0, 0, -5], "components": [{"type": "Camera"}]},
    {"name": "Box", "components": [{"type": "MeshRenderer", "color": [1, 0, 0]}]},
    {"name": "Sun", "components": [{"type": "Light"}]},
    {"name": "Smoke", "components": [{"type": "ParticleEmitter", "rateOverTime": 30}]}]})");
  w.step(30);
  Renderer& r = w->system<Renderer>();
  EXPECT_EQ(r.mode(), DisplayMode::None);
  EXPECT_FALSE(r.has_gpu());
  EXPECT_EQ(r.screen_size(), Vec2(1280, 720));
  FrameImage image;
  EXPECT_FALSE(r.read_frame(image));
  std::string error;
  EXPECT_FALSE(r.save_screenshot(w.data_dir() / "shot.png", &error));
  EXPECT_EQ(error, "no frame has been drawn");
  EXPECT_FALSE(std::filesystem::exists(w.data_dir() / "shot.png"));
  // The camera still answers the game's questions.
  ASSERT_EQ(Camera::main(), w.get("Cam")->get_component<Camera>());
  const Vec3 p = Camera::main()->world_to_viewport_point({0, 0, 0});
  EXPECT_NEAR(p.x, 0.5f, 1e-5f);
  EXPECT_NEAR(p.y, 0.5f, 1e-5f);
  EXPECT_NEAR(p.z, 5.0f, 1e-5f);
  EXPECT_GT(w.get("Smoke")->get_component<ParticleEmitter>()->particle_count(), 0u);
}

TEST(RenderHeadless, TheMainCameraIsTheEnabledOneWithTheHighestDepth) {
  TestWorld w;
  w.load(R"({"objects": [
    {"name": "A", "components": [{"type": "Camera"}]},
    {"name": "B", "active": false, "components": [{"type": "Camera"}]},
    {"name": "Deep", "active": false, "components": [{"type": "Camera", "depth": 5}]},
    {"name": "Map", "components": [{"type": "RenderTexture"}]},
    {"name": "MapCam", "components": [{"type": "Camera", "depth": 9, "targetTexture": "Map"}]}]})");
  // Roots by name, switched on or off.
  const auto root = [&](const char* name) -> Object* {
    for (Object* r : w->roots())
      if (r->name() == name) return r;
    return nullptr;
  };
  const auto cam = [&](const char* name) { return root(name)->get_component<Camera>(); };
  Object* b = root("B");
  Object* deep = root("Deep");
  // The minimap camera draws into its texture: never the view.
  EXPECT_EQ(Camera::main(), cam("A"));
  b->set_active(true);  // switched on last among equals: B
  EXPECT_EQ(Camera::main(), cam("B"));
  deep->set_active(true);
  EXPECT_EQ(Camera::main(), cam("Deep"));
  deep->set_active(false);
  b->set_active(false);
  EXPECT_EQ(Camera::main(), cam("A"));
  w.get("A")->set_active(false);
  EXPECT_EQ(Camera::main(), nullptr);
}

TEST(ParticleEmitter, EmitsAtItsRateAndAgesOut) {
  TestWorld w;
  w.load(R"({"objects": [{"name": "E", "components": [
    {"type": "ParticleEmitter", "rateOverTime": 10, "startLifetime": 0.5, "startSpeed": 4}]}]})");
  auto* e = w.get("E")->get_component<ParticleEmitter>();
  w.run_for(1.0f, 0.02f);
  // Half a second of life at 10 a second: about five alive.
  EXPECT_GE(e->particle_count(), 4u);
  EXPECT_LE(e->particle_count(), 6u);
  for (const Particle& p : e->particles()) {
    EXPECT_NEAR(glm::length(p.velocity), 4.0f, 1e-4f);
    EXPECT_GT(p.velocity.z, 0.0f);  // along the node's forward, within the cone
  }
  e->stop();
  w.run_for(0.6f, 0.02f);
  EXPECT_EQ(e->particle_count(), 0u);
  e->rateOverTime = 0;
  e->play();
  w.run_for(0.5f, 0.02f);
  EXPECT_EQ(e->particle_count(), 0u);
  e->maxParticles = 3;
  e->emit(10);
  EXPECT_EQ(e->particle_count(), 3u);
  // A paused game holds its smoke.
  w->clock().set_time_scale(0);
  w.run_for(1.0f, 0.02f);
  EXPECT_EQ(e->particle_count(), 3u);
}

class SkidMarksTest : public ::testing::Test {
 protected:
  void SetUp() override {
    w.load(R"({"objects": [{"name": "Skids", "components": [
      {"type": "SkidMarks", "maxMarks": 4, "markWidth": 0.5, "groundOffset": 0.1}]}]})");
    skids = w.get("Skids")->get_component<SkidMarks>();
  }
  int add(float z, int last, float intensity = 1) {
    return skids->AddSkidMark({0, 0, z}, {0, 1, 0}, intensity, last);
  }
  TestWorld w;
  SkidMarks* skids = nullptr;
};

TEST_F(SkidMarksTest, IndicesBelowOneStartAStripAndOthersContinueIt) {
  EXPECT_EQ(SkidMarks::shared(), skids);
  const int a = add(0, -1);
  const int b = add(1, a);
  const int c = add(2, 0);  // 0 starts a new strip too
  ASSERT_EQ(a, 1);
  ASSERT_EQ(b, 2);
  ASSERT_EQ(c, 3);
  EXPECT_FALSE(skids->mark(a)->joined);
  const SkidMark& m = *skids->mark(b);
  EXPECT_TRUE(m.joined);
  EXPECT_FALSE(skids->mark(c)->joined);
  // The band runs from mark a to mark b, markWidth wide, lifted off the ground.
  EXPECT_NEAR(glm::length(m.to_left - m.to_right), 0.5f, 1e-5f);
  EXPECT_NEAR(m.to_left.y, 0.1f, 1e-5f);
  EXPECT_NEAR(m.from_left.z, 0.0f, 1e-5f);
  EXPECT_NEAR(m.to_left.z, 1.0f, 1e-5f);
}

TEST_F(SkidMarksTest, TheRingReusesTheOldestMarks) {
  int last = -1;
  std::vector<int> got;
  for (int i = 0; i < 6; ++i) got.push_back(last = add(float(i) * 0.5f, last));
  EXPECT_EQ(got, (std::vector<int>{1, 2, 3, 4, 1, 2}));
  EXPECT_EQ(skids->mark_count(), 4);
  // Continued across the wrap: mark 1 now follows mark 4.
  EXPECT_TRUE(skids->mark(1)->joined);
  EXPECT_NEAR(skids->mark(1)->position.z, 2.0f, 1e-5f);
  EXPECT_EQ(skids->mark(5), nullptr);
}

TEST_F(SkidMarksTest, FarJumpsUnknownIndicesAndIntensity) {
  const int a = add(0, -1, 3.0f);
  EXPECT_FLOAT_EQ(skids->mark(a)->intensity, 1.0f);
  const int far = add(10, a);  // beyond maxGap: a new strip, not a band across the map
  EXPECT_FALSE(skids->mark(far)->joined);
  EXPECT_FALSE(skids->mark(add(10.5f, 99))->joined);  // no such mark
  EXPECT_FLOAT_EQ(skids->mark(add(11, -1, -1.0f))->intensity, 0.0f);
}

}  // namespace
}  // namespace wh::test
