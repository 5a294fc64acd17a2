// The content of story level 2 in the game's gameplay scene: what the level
// starts with, the dart gun under the hunter's aim reaching the deer from the
// firing point and putting its whole screen away with the hit, and a crane
// whose magnet meets the cage on the ground and sets it down on the scripted
// truck's bed.
#include <gtest/gtest.h>

#include "app/autopilot/autopilot_hunt.hpp"
#include "flow/dont_destroy_on_load.hpp"
#include "flow/preferences.hpp"
#include "flow/timer.hpp"
#include "missions/gun_controller.hpp"
#include "platform/core/world.hpp"
#include "platform/physics/collider.hpp"
#include "platform/physics/physics.hpp"
#include "platform/ui/text.hpp"
#include "support/test_world.hpp"

namespace wh::test {
namespace {

class LevelTwo : public ::testing::Test {
 protected:
  void SetUp() override {
    DontDestroyOnLoad::created = false;
    Preferences::Instance().set_Level(2);
    std::string error;
    ASSERT_TRUE(w->load_scene_now("GamePlay", &error)) << error;
    w.step(1);
    level = find("Levels/Level2");
    ASSERT_NE(level, nullptr);
  }
  Object* find(std::string_view path) {
    const size_t slash = path.find('/');
    for (Object* r : w->roots())
      if (r->name() == path.substr(0, slash)) return r->find_child(path.substr(slash + 1));
    return nullptr;
  }
  Object* part(std::string_view path) {
    Object* o = level->find_child(path);
    EXPECT_NE(o, nullptr) << path;
    return o;
  }
  TestWorld w;
  Object* level = nullptr;
};

TEST_F(LevelTwo, StartsWithTheJeepAndKeepsTheHuntAndTheCraneForLater) {
  EXPECT_TRUE(level->active_in_hierarchy());
  EXPECT_TRUE(part("Jeep")->active_in_hierarchy());
  EXPECT_FALSE(part("Shooter")->active_self());
  EXPECT_FALSE(part("CraneYard")->active_self());
  EXPECT_NEAR(Timer::Instance->totalTime, 420, 0.1f);
  EXPECT_TRUE(Timer::Instance->startTimer) << "the drive is timed from the start";
}

// The first instruction is typed in full and stays readable before the line is
// taken away again (the panel's typing must keep up with the callers' times).
TEST_F(LevelTwo, TheFirstInstructionIsShownInFullBeforeItGoes) {
  const Text* line = find("Canvas/InstructionHolder/Instruction/Line")->get_component<Text>();
  ASSERT_NE(line, nullptr);
  const std::string full = "Drive the Jeep to the jungle";
  double shown_for = 0;
  std::string longest;
  for (int frame = 0; frame < 60 * 10; ++frame) {
    w.step(1);
    const std::string now(line->text);
    if (now.size() > longest.size()) longest = now;
    if (now == full) shown_for += 1.0 / 60;
  }
  EXPECT_EQ(longest, full);
  EXPECT_GE(shown_for, 2.0) << "seconds the whole line could be read";
}

TEST_F(LevelTwo, TheGunUnderTheHuntersAimReachesTheDeerFromTheFiringPoint) {
  auto* hunt = part("Hunt")->get_component<AutopilotHunt>();
  GunController* gun = hunt->gun.get();
  ASSERT_NE(gun, nullptr);
  EXPECT_EQ(gun->object().parent()->name(), "Camera")
      << "the aim is the view through the crosshair";
  EXPECT_FLOAT_EQ(gun->NoOfBulletsbullets, 6);
  EXPECT_FLOAT_EQ(gun->perMagzineBullets, 2);
  // All of the shooting screen is put away with the hit, so none of it shows
  // over the deer's close-up.
  Object* hud = gun->ShootingHud.get();
  ASSERT_NE(hud, nullptr);
  for (const Object* o :
       {gun->FireBtn.get(), gun->ReloadBtn.get(), &gun->NoOfBulletsbulletstext->object(),
        &gun->RemainingBullettext->object(), part("Shooter/HUD/Crosshair")})
    EXPECT_TRUE(o && o->is_child_of(hud)) << (o ? o->path() : "missing");
  Object* deer = hunt->animal.get();
  const Vec3 eye = hunt->firingPoint + Vec3(0, 1.7f, 0);
  const Vec3 trunk = deer->find_child("Body")->node().position();
  const Vec3 to = trunk - eye;
  ASSERT_LT(glm::length(to), gun->ShootRange);
  auto hit = w->system<Physics>().raycast(eye, glm::normalize(to), gun->ShootRange);
  ASSERT_TRUE(hit.has_value());
  EXPECT_TRUE(hit->collider->object().is_child_of(deer) || &hit->collider->object() == deer)
      << "nothing stands between the firing point and the deer: " << hit->collider->object().path();
}

TEST_F(LevelTwo, TheCraneLiftsTheCageFromTheGroundOntoTheTrucksBed) {
  Object* cage = part("CraneYard/Cage");
  Object* magnet = part("CraneYard/Crane/BaseRotor/LowHand/UperRotor/UperHand/MagnetPully/Magnet");
  Object* truck = part("CraneYard/AnimTruck");
  const Vec3 cage_start = cage->node().position();
  part("CraneYard")->set_active(true);
  while (cage->parent() != magnet && w->clock().time() < 20) w.step();
  ASSERT_EQ(cage->parent(), magnet);
  const float floor = cage->find_child("Floor")->node().position().y;
  EXPECT_LT(floor, 0.2f) << "the cage was picked up where it stood on the ground";
  EXPECT_NEAR(glm::length(cage->node().position() - cage_start), 0, 1e-3f);
  const Vec3 gap = magnet->node().position() - cage->find_child("Roof")->node().position();
  EXPECT_LT(glm::length(gap), 0.6f) << "the magnet touches the cage's roof";
  while (cage->parent() != truck && w->clock().time() < 40) w.step();
  ASSERT_EQ(cage->parent(), truck);
  const float bed = truck->find_child("Bed")->node().position().y + 0.1f;
  EXPECT_NEAR(cage->find_child("Floor")->node().position().y, bed, 0.3f)
      << "set down on the bed, not above it or in it";
  const Vec2 off(cage->node().position().x - truck->node().position().x,
                 cage->node().position().z - truck->node().position().z);
  EXPECT_LT(glm::length(off), 2.0f) << "on the bed, not beside the truck";
}

}  // namespace
}  // namespace wh::test
