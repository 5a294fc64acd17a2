// The crane yards of the levels whose animal goes to the zoo on the truck with
// its trailer, in the game's own gameplay scene: once the crane has loaded the
// cage and handed the rig over, full throttle drives it out of the yard.
#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "flow/dont_destroy_on_load.hpp"
#include "flow/preferences.hpp"
#include "platform/input/input.hpp"
#include "support/test_world.hpp"

namespace wh::test {
namespace {

TEST(CraneYardTrailer, TheRigDrivesOffOnceTheCraneHandsItOver) {
  for (int level : {4, 8, 10}) {
    SCOPED_TRACE("level " + std::to_string(level));
    TestWorld w;
    Preferences::Instance().set_Level(level);
    DontDestroyOnLoad::created = false;
    std::string error;
    ASSERT_TRUE(w->load_scene_now("GamePlay", &error)) << error;
    w.run_for(1);
    const std::string root = "/Levels/Level" + std::to_string(level);
    Object* next_task = w.get(root)->find_child("NextTask");
    ASSERT_NE(next_task, nullptr);
    next_task->set_active(true);  // the animal is asleep: on to the crane yard
    w.run_for(20);                // the crane loads the cage and hands over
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
