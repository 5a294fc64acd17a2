// The player template in the walking test scene: the whole on-foot player
// (motor, animator, follow rig, wall probe) driven through the named input.
#include <gtest/gtest.h>

#include "actors/camera_controller.hpp"
#include "actors/character.hpp"
#include "actors/character_state_base.hpp"
#include "actors/player_input.hpp"
#include "character_fixture.hpp"
#include "platform/anim/animator.hpp"
#include "platform/core/log.hpp"
#include "platform/input/input.hpp"
#include "platform/render/camera.hpp"
#include "platform/ui/ui.hpp"

namespace wh::test {
namespace {

const Object* descendant(const Object& o, std::string_view name) {
  for (const Object* c : o.children()) {
    if (c->name() == name) return c;
    if (const Object* d = descendant(*c, name)) return d;
  }
  return nullptr;
}

class PlayerTemplateTest : public OnFootTest {
 protected:
  void SetUp() override {
    OnFootTest::SetUp();
    std::string error;
    ASSERT_TRUE(tw->load_scene_now("WalkTest", &error)) << error;
    character = tw->find("/Player/Character");
    ASSERT_NE(character, nullptr);
    motor = character->get_component<Character>();
    animator = character->get_component<Animator>();
    int grounded = 0;
    for (int i = 0; i < 120 && grounded < 5; ++i) {
      tw.step();
      grounded = motor->IsGrounded() ? grounded + 1 : 0;
    }
    ASSERT_GE(grounded, 5);
  }
  Vec3 at() { return character->node().position(); }
  Node& rig() { return tw->find("/Player/CameraRig")->node(); }
  Node& camera() { return tw->find("/Player/CameraRig/Pivot/Camera")->node(); }

  Object* character = nullptr;
  Character* motor = nullptr;
  Animator* animator = nullptr;
};

TEST_F(PlayerTemplateTest, TheTemplateIsWiredTogether) {
  EXPECT_EQ(character->tag(), "Player");
  EXPECT_EQ(motor->camera.get(), camera().object()->get_component<Camera>());
  EXPECT_EQ(Camera::main(), motor->camera.get()) << "the rig's camera is the view";
  for (const char* part : {"Hips", "Spine", "Head", "LeftArm", "LeftForeArm", "LeftHand",
                           "RightArm", "RightForeArm", "RightHand", "LeftLeg", "RightLeg"})
    EXPECT_NE(descendant(*character, part), nullptr) << part;
  EXPECT_FALSE(Log::contains(LogLevel::Warning, "Animator")) << "every parameter is declared";
  EXPECT_FALSE(Log::contains(LogLevel::Error, ""));
}

TEST_F(PlayerTemplateTest, WalksJogsAndSprintsAlongTheCameraHeadingWithTheRigBehind) {
  script().set_axis("teachVert", 1);
  tw.run_for(2);
  EXPECT_NEAR(motor->HorizontalSpeed(), 2, 0.05f) << "walk";
  EXPECT_TRUE(animator->current_state_info().is_name("Walk"));
  EXPECT_GT(at().z, 3);
  EXPECT_NEAR(at().x, 0, 0.05f);
  EXPECT_LT(glm::distance(rig().position(), at()), 0.3f) << "the rig follows";
  EXPECT_NEAR(camera().local_position().z, -2.5f, 0.02f) << "nothing behind the camera";

  script().set_button("Sprint", true);
  tw.run_for(1.5f);
  EXPECT_NEAR(motor->HorizontalSpeed(), 6, 0.1f);
  EXPECT_TRUE(animator->current_state_info().is_name("Run"));
  script().set_button("Sprint", false);
  tw.run_for(1);
  EXPECT_NEAR(motor->HorizontalSpeed(), 4, 0.1f) << "jog after the sprint";
}

TEST_F(PlayerTemplateTest, LookingAroundTurnsTheRigAndTheWayForward) {
  script().set_axis("Mouse X", 50);  // 15 degrees a call, two calls a frame
  tw.step(3);
  script().set_axis("Mouse X", 0);
  EXPECT_NEAR(PlayerInput::lookAngle, 90, 1e-3f);
  tw.run_for(1);
  EXPECT_NEAR(camera().forward().x, 1, 0.01f) << "the rig has turned to +x";
  const Vec3 start = at();
  script().set_axis("teachVert", 1);
  tw.run_for(1.5f);
  EXPECT_GT(at().x - start.x, 1.5f) << "forward is the camera's heading";
  EXPECT_NEAR(at().z, start.z, 0.05f);
  EXPECT_GT(character->node().forward().x, 0.99f) << "facing where it walks";
}

TEST_F(PlayerTemplateTest, OnScreenStickWalksAndDraggingTheRightOfTheScreenLooks) {
  Ui& ui = tw->system<Ui>();
  Input& input = tw->system<Input>();
  Vec2 centre;
  ASSERT_TRUE(ui.screen_point_of(*tw->find("/Controls/Stick"), centre));
  input.feed_touch(1, PointerPhase::Down, centre);
  input.feed_touch(1, PointerPhase::Move, centre + Vec2(0, -120));  // full deflection up
  tw.run_for(1.5f);
  EXPECT_NEAR(motor->HorizontalSpeed(), 2, 0.05f);
  EXPECT_GT(at().z, 1.5f);
  input.feed_touch(1, PointerPhase::Up, centre + Vec2(0, -120));
  tw.run_for(0.5f);
  EXPECT_NEAR(motor->HorizontalSpeed(), 0, 0.01f) << "released: the stick lets go";

  const Vec2 look(1000, 360);
  input.feed_touch(2, PointerPhase::Down, look);
  tw.step();
  input.feed_touch(2, PointerPhase::Move, look + Vec2(100, 0));  // 25 units of "Mouse X"
  tw.step();
  // Two callers each add 25 x 0.3 degrees.
  EXPECT_NEAR(PlayerInput::lookAngle, 15, 0.01f);
  tw.step();
  EXPECT_NEAR(PlayerInput::lookAngle, 15, 0.01f) << "held still, the drag reads 0";
  input.feed_touch(2, PointerPhase::Up, look + Vec2(100, 0));
  tw.step();
}

TEST_F(PlayerTemplateTest, JumpsAndClimbsTheStairsOntoThePlatform) {
  script().press("Jump");
  float peak = 0;
  for (int i = 0; i < 90; ++i) {
    tw.step();
    peak = std::max(peak, at().y);
  }
  EXPECT_GT(peak, 1.6f);
  EXPECT_EQ(motor->CurrentState, CharacterStateBase::GROUNDED_STATE);

  // From the foot of the stairs, up six steps of 0.25 (0.8 deep) to the platform at 1.5.
  character->node().set_position({8, 0.05f, 4});
  tw.step(5);
  script().set_axis("teachVert", 1);
  tw.run_for(4);
  EXPECT_NEAR(at().y, 1.5f, 0.05f);
  EXPECT_GT(at().z, 10);
}

TEST_F(PlayerTemplateTest, TheCameraPullsInFrontOfTheWallBehindThePlayer) {
  // With the wall at x = 10 behind it, the player faces -x (the camera looks -x).
  character->node().set_position({8.8f, 0.05f, -6});
  PlayerInput::lookAngle = -90;
  tw.run_for(1);
  EXPECT_LT(camera().local_position().z, -0.3f);
  EXPECT_GT(camera().local_position().z, -1.5f) << "pulled in from 2.5";
  // The camera's centre stops at the wall's face (x = 9.8), looking away from it.
  EXPECT_LT(camera().position().x, 9.8f + 0.01f) << "in front of the wall, not inside it";
}

// Out over the void beside the yard, as through a gap in the ground: the
// player falls, and once below the world is put back on the ground where it
// last stood.
TEST_F(PlayerTemplateTest, FallingOutOfTheWorldPutsThePlayerBackWhereItStood) {
  tw.run_for(1);  // stands long enough to remember the spot
  const Vec3 stood = at();
  character->node().set_position({150, 1, 0});
  bool fell = false;
  for (int i = 0; i < 5 * 60 && !(fell && at().y > -1); ++i) {
    tw.step();
    fell = fell || at().y < -3;
  }
  ASSERT_TRUE(fell);
  tw.run_for(1);
  EXPECT_LT(glm::distance(Vec3(at().x, 0, at().z), Vec3(stood.x, 0, stood.z)), 0.5f);
  EXPECT_NEAR(at().y, stood.y, 0.05f) << "on the ground again";
  EXPECT_TRUE(motor->IsGrounded());
}

}  // namespace
}  // namespace wh::test
