// The crane yards of the levels, in the game's own gameplay scene: once the
// crane has loaded the cage and handed the rig over, full throttle drives the
// truck with its trailer out of the yard; the camera of every level's truck
// starts with a free view of it, not of the crane; and the cage truck carries
// the animal the level hunted.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <string>
#include <vector>

#include "actors/chase_camera.hpp"
#include "app/autopilot/autopilot_hunt.hpp"
#include "flow/dont_destroy_on_load.hpp"
#include "flow/preferences.hpp"
#include "platform/anim/animator.hpp"
#include "platform/input/input.hpp"
#include "platform/render/mesh_renderer.hpp"
#include "support/test_world.hpp"

namespace wh::test {
namespace {

// The level's gameplay scene, played on to the moment its crane has loaded
// the cage and handed the truck over.
void hand_over(TestWorld& w, int level) {
  Preferences::Instance().set_Level(level);
  DontDestroyOnLoad::created = false;
  std::string error;
  ASSERT_TRUE(w->load_scene_now("GamePlay", &error)) << error;
  w.run_for(1);
  Object* next_task = w.get("/Levels/Level" + std::to_string(level))->find_child("NextTask");
  ASSERT_NE(next_task, nullptr);
  next_task->set_active(true);  // the animal is asleep: on to the crane yard
  w.run_for(20);                // the crane loads the cage and hands over
}

// Whether the segment from `a` to `b` passes through the shape on `o`: a
// box, or a cylinder or sphere inside the same unit box of its node.
bool crosses(const Object& o, Vec3 a, Vec3 b) {
  const Vec3 p = o.node().inverse_transform_point(a);
  const Vec3 d = o.node().inverse_transform_point(b) - p;
  float enter = 0, leave = 1;
  for (int i = 0; i < 3; ++i) {
    if (std::abs(d[i]) < 1e-6f) {
      if (std::abs(p[i]) > 0.5f) return false;
      continue;
    }
    float t0 = (-0.5f - p[i]) / d[i], t1 = (0.5f - p[i]) / d[i];
    if (t0 > t1) std::swap(t0, t1);
    enter = std::max(enter, t0);
    leave = std::min(leave, t1);
  }
  return enter <= leave;
}

TEST(CraneYardTrailer, TheTruckCameraStartsWithTheCraneOutOfItsWay) {
  for (int level : {2, 4, 6, 8, 9, 10}) {
    SCOPED_TRACE("level " + std::to_string(level));
    TestWorld w;
    hand_over(w, level);
    const std::string yard = "/Levels/Level" + std::to_string(level) + "/CraneYard";
    Object* camera = w->find(yard + "/TruckCam");
    ASSERT_TRUE(camera && camera->active_in_hierarchy());
    const ChaseCamera* chase = camera->get_component<ChaseCamera>();
    ASSERT_TRUE(chase && chase->target.get());
    const Vec3 eye = camera->node().position();
    const Vec3 truck = chase->target->node().position();
    const Vec3 seen = truck + Vec3(0, chase->lookHeight, 0);
    // Behind the truck, looking along its way.
    EXPECT_GT(glm::dot(glm::normalize(seen - eye), chase->target->node().forward()), 0.7f);
    int parts = 0;
    std::function<void(const Object&)> check = [&](const Object& o) {
      if (o.get_component<MeshRenderer>()) {
        ++parts;
        EXPECT_FALSE(crosses(o, eye, seen)) << o.path() << " stands between camera and truck";
      }
      for (const Object* c : o.children()) check(*c);
    };
    const Object* crane = w->find(yard + "/Crane");
    ASSERT_NE(crane, nullptr);
    check(*crane);
    EXPECT_GT(parts, 5) << "the crane's shapes were looked at";
  }
}

// What an animal looks like: the name and colour of each of its shapes.
std::vector<std::string> look_of(const Object& animal) {
  std::vector<std::string> out;
  std::function<void(const Object&)> add = [&](const Object& o) {
    if (const MeshRenderer* m = o.get_component<MeshRenderer>())
      out.push_back(o.name() + " " + m->mesh + " " + std::to_string(m->color.r) + " " +
                    std::to_string(m->color.g) + " " + std::to_string(m->color.b));
    for (const Object* c : o.children()) add(*c);
  };
  for (const Object* c : animal.children()) add(*c);
  std::sort(out.begin(), out.end());
  return out;
}

TEST(CraneYardTrailer, TheCageTruckCarriesTheAnimalOfItsLevel) {
  for (int level : {2, 6, 9}) {
    SCOPED_TRACE("level " + std::to_string(level));
    TestWorld w;
    hand_over(w, level);
    const std::string root = "/Levels/Level" + std::to_string(level);
    const AutopilotHunt* hunt = nullptr;
    std::function<void(const Object&)> find_hunt = [&](const Object& o) {
      if (!hunt) hunt = o.get_component<AutopilotHunt>();
      for (const Object* c : o.children()) find_hunt(*c);
    };
    find_hunt(*w.get(root));
    ASSERT_TRUE(hunt && hunt->animal.get());
    const std::vector<std::string> hunted = look_of(*hunt->animal.get());
    ASSERT_FALSE(hunted.empty());
    Object* truck = w->find(root + "/CraneYard/TransportTruck");
    ASSERT_TRUE(truck && truck->active_in_hierarchy());
    int carried = 0;
    for (const Object* c : truck->children())
      if (c->get_component<Animator>()) {
        ++carried;
        EXPECT_EQ(look_of(*c), hunted) << c->path() << " is another animal";
      }
    EXPECT_EQ(carried, 1) << "one sleeping animal on the truck's bed";
  }
}

TEST(CraneYardTrailer, TheRigDrivesOffOnceTheCraneHandsItOver) {
  for (int level : {4, 8, 10}) {
    SCOPED_TRACE("level " + std::to_string(level));
    TestWorld w;
    hand_over(w, level);
    const std::string root = "/Levels/Level" + std::to_string(level);
    Object* truck = w->find(root + "/CraneYard/TransportTruck/Truck");
    ASSERT_NE(truck, nullptr) << "the rig is handed over";
    const Vec3 start = truck->node().position();
    w->system<Input>().script().set_axis("Vertical", 1);
    w.run_for(8);
    const Vec3 moved = truck->node().position() - start;
    EXPECT_GT(std::hypot(moved.x, moved.z), 20) << "drives out of the yard";
  }
}

}  // namespace
}  // namespace wh::test
