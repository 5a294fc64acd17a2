// The on-foot motor on the real physics: gaits, speeds, gravity, jumps,
// ledges, landing and facing.
#include <gtest/gtest.h>

#include <cmath>

#include "actors/character.hpp"
#include "actors/character_state_base.hpp"
#include "character_fixture.hpp"
#include "platform/core/log.hpp"
#include "platform/physics/character_controller.hpp"

namespace wh::test {
namespace {

// The tests run a hero on real ground through JSON scenes and compare its speeds, state and pose
// with worked motion figures. Each one loads a scene, lets some frames pass, then either calls the
// gait setters and set_MoveVector directly or feeds scripted axes and buttons and steps the world.
// What they read back are the target speed, the current speeds that approach it frame by frame,
// and the node that those speeds move. Loading comes first, because hero() needs the scene. DT is
// the frame length behind the per-frame figures, so 10 m/s² becomes 1/6 m/s a frame.
constexpr float DT = 1.0f / 60.0f;

class CharacterTest : public OnFootTest {
 protected:
  void load(std::string_view character_fields = "", Vec3 at = {0, 0, 0},
            std::string extra_objects = "") {
    // The ground always goes in first. Extra objects bring their own comma only when there are
    // some, since a trailing comma would break the JSON array.
    std::string objects = ground_json() + ",\n" + hero_json(at, character_fields);
    if (!extra_objects.empty()) objects += ",\n" + extra_objects;
    tw.load(R"({"objects": [)" + objects + "]}");
  }
  float y() { return hero().node().position().y; }
};

enum class Gait { Walk, Jog, Sprint };

struct GaitCase {
  Gait gait;
  float deflection;
  float target;  // -1: left as it was
};

// The rows fit a deflection scaled by the gait's limit and rounded up to the next class of 2, 4 or
// 6. Jog at 0.5 gives 0.5 * 4 = 2 and stays in the lowest class, while 0.51 gives 2.04 and picks
// 4. Sprint at 0.66 gives 3.96 and picks 4, while 0.67 gives 4.02 and picks 6.
TEST_F(CharacterTest, StickDeflectionPicksTheSpeedClassInsideTheGaitLimit) {
  load();
  tw.step();
  Character& c = hero();
  const GaitCase cases[] = {
      {Gait::Walk, 0.1f, 2},
      {Gait::Walk, 0.5f, 2},
      {Gait::Walk, 1, 2},
      {Gait::Jog, 0.3f, 2},
      {Gait::Jog, 0.5f, 2},
      {Gait::Jog, 0.51f, 4},
      {Gait::Jog, 1, 4},
      {Gait::Sprint, 0.3f, 2},
      {Gait::Sprint, 0.34f, 4},
      {Gait::Sprint, 0.66f, 4},
      {Gait::Sprint, 0.67f, 6},
      {Gait::Sprint, 1, 6},
      // Scaled size above the float epsilon but at most 0.01: the target stays.
      {Gait::Walk, 0.004f, -1},
      {Gait::Sprint, 0.0015f, -1},
  };
  for (const GaitCase& k : cases) {
    if (k.gait == Gait::Walk) c.set_IsWalking(true);
    if (k.gait == Gait::Jog) c.set_IsJogging(true);
    if (k.gait == Gait::Sprint) c.set_IsSprinting(true);
    // No speed class is negative, so a -1 that survives the call proves the setter left the target
    // alone.
    c.targetHorizontalSpeed = -1;
    c.set_MoveVector({k.deflection, 0, 0});
    EXPECT_FLOAT_EQ(c.targetHorizontalSpeed, k.target)
        << "gait " << int(k.gait) << ", deflection " << k.deflection;
    // Accepted inputs are stored as directions; the tiny ones as they came.
    const float stored = k.target < 0 ? k.deflection : 1.0f;
    EXPECT_FLOAT_EQ(c.MoveVector().x, stored) << "deflection " << k.deflection;
  }
}

// A zero vector differs from the tiny inputs above: it sets the target to 0 but leaves the stored
// direction, which the character needs to slow down along its last course.
TEST_F(CharacterTest, NoInputStopsTheTargetAtOnceButKeepsTheLastDirection) {
  load();
  tw.step();
  Character& c = hero();
  c.set_IsJogging(true);
  c.set_MoveVector({0, 0, -1});
  c.set_MoveVector({0, 0, 0});
  EXPECT_FLOAT_EQ(c.targetHorizontalSpeed, 0);
  EXPECT_EQ(c.MoveVector(), Vec3(0, 0, -1));
}

// One setter call with the flags and the limit expected after it. The setter is a member pointer,
// so one loop can drive all three gaits.
struct GaitSetterCase {
  const char* what;
  void (Character::*setter)(bool);
  bool value;
  bool walking, jogging, sprinting;
  float limit;
};

TEST_F(CharacterTest, GaitSettersExcludeEachOtherAndFallBackToJog) {
  load();
  tw.step();
  Character& c = hero();
  // The rows run in order on one character, and each starts from what the row above left. "walk
  // off" expects a limit of 2 only because "walk on again" has just set it; moving a row changes
  // what the next ones must expect.
  const GaitSetterCase cases[] = {
      {"walk on", &Character::set_IsWalking, true, true, false, false, 2},
      {"sprint on", &Character::set_IsSprinting, true, false, false, true, 6},
      {"sprint off", &Character::set_IsSprinting, false, false, true, false, 4},
      {"walk on again", &Character::set_IsWalking, true, true, false, false, 2},
      {"walk off leaves only the flag", &Character::set_IsWalking, false, false, false, false, 2},
      {"jog on", &Character::set_IsJogging, true, false, true, false, 4},
      {"jog off leaves only the flag", &Character::set_IsJogging, false, false, false, false, 4},
  };
  for (const GaitSetterCase& k : cases) {
    (c.*k.setter)(k.value);
    EXPECT_EQ(c.isWalking, k.walking) << k.what;
    EXPECT_EQ(c.isJogging, k.jogging) << k.what;
    EXPECT_EQ(c.isSprinting, k.sprinting) << k.what;
    EXPECT_FLOAT_EQ(c.maxHorizontalSpeed, k.limit) << k.what;
  }
}

TEST_F(CharacterTest, FirstGroundedFrameWalksOnceAndSprintFallsBackToJog) {
  load();
  tw.step();
  EXPECT_EQ(Log::count("Walki"), 1);
  EXPECT_TRUE(hero().isWalking);
  EXPECT_FLOAT_EQ(hero().maxHorizontalSpeed, 2);

  // The button is held for a few frames, then released, so both the change to sprint and the
  // fallback to jog go through the normal input path instead of the setters.
  script().set_button("Sprint", true);
  tw.step(3);
  EXPECT_TRUE(hero().isSprinting);
  EXPECT_FLOAT_EQ(hero().maxHorizontalSpeed, 6);

  script().set_button("Sprint", false);
  tw.step(3);
  EXPECT_TRUE(hero().isJogging);
  EXPECT_FALSE(hero().isWalking);
  EXPECT_FLOAT_EQ(hero().maxHorizontalSpeed, 4);
  // A full second on the ground would show a walk being chosen again; the log count must still be
  // 1 afterwards.
  tw.step(60);
  EXPECT_TRUE(hero().isJogging) << "walk is chosen only on the first grounded frame";
  EXPECT_EQ(Log::count("Walki"), 1);
}

TEST_F(CharacterTest, SpeedApproachesTheTargetAtTheAccelerationAndSnapsWithinATenth) {
  load();
  settle();
  script().set_axis("teachVert", 1);
  tw.step();
  Character& c = hero();
  EXPECT_FLOAT_EQ(c.targetHorizontalSpeed, 2);  // walk
  // One frame adds 10 / 60, about 0.167 m/s, so the walk speed of 2 is reached after about 12
  // frames and the 60 below are ample.
  EXPECT_NEAR(c.currentHorizontalSpeed, 10 * DT, 1e-5f);
  tw.step(60);
  EXPECT_FLOAT_EQ(c.currentHorizontalSpeed, 2);
  EXPECT_NEAR(c.HorizontalSpeed(), 2, 0.05f) << "the controller measured the walk";

  // Let go: the character slows along its last direction, still facing it.
  script().set_axis("teachVert", 0);
  float previous = c.currentHorizontalSpeed;
  float z = c.node().position().z;
  int frames = 0;
  while (c.currentHorizontalSpeed > 0 && frames < 60) {
    tw.step();
    ++frames;
    const float now = c.currentHorizontalSpeed;
    // The frame that reaches 0 is left out, because its drop can be smaller than a full 1/6.
    if (now > 0) {
      EXPECT_NEAR(previous - now, 10 * DT, 1e-4f);
    }
    // Position may not go backwards while braking; the small slack absorbs contact noise.
    EXPECT_GT(c.node().position().z, z - 1e-4f);
    z = c.node().position().z;
    previous = now;
  }
  EXPECT_FLOAT_EQ(c.currentHorizontalSpeed, 0);
  // 2 m/s falls by 1/6 a frame: 12 steps, one more if rounding leaves a crumb above 0.
  EXPECT_GE(frames, 12);
  EXPECT_LE(frames, 13);
  EXPECT_EQ(c.MoveVector(), Vec3(0, 0, 1));
  EXPECT_NEAR(c.node().forward().z, 1, 1e-3f);
}

TEST_F(CharacterTest, JumpGivesTheJumpSpeedThenFollowsTheMeasuredVelocityUntilLanding) {
  load();
  settle();
  Character& c = hero();
  EXPECT_FLOAT_EQ(c.currentVerticalSpeed, -9) << "pressed down while grounded";
  const float ground_y = y();

  script().press("Jump");
  tw.step();
  EXPECT_EQ(c.CurrentState, CharacterStateBase::JUMPING_STATE);
  EXPECT_FLOAT_EQ(c.currentVerticalSpeed, 10);

  float peak = y();
  int frames = 0;
  while (c.CurrentState == CharacterStateBase::JUMPING_STATE && frames < 300) {
    // Velocity must be read before the step, since the new vertical speed is built from what the
    // controller measured in the frame before.
    const float measured = c.Velocity().y;
    tw.step();
    ++frames;
    // The landing frame no longer follows the airborne formula, so it leaves the loop before the
    // check.
    if (c.CurrentState != CharacterStateBase::JUMPING_STATE) break;
    // Gravity takes 27 / 60 = 0.45 m/s a frame, and the result may not fall below -38.
    EXPECT_NEAR(c.currentVerticalSpeed, std::max(-38.0f, measured - 27 * DT), 1e-4f)
        << "frame " << frames;
    peak = std::max(peak, y());
  }
  EXPECT_EQ(c.CurrentState, CharacterStateBase::GROUNDED_STATE);
  EXPECT_TRUE(c.IsGrounded());
  tw.step();
  EXPECT_FLOAT_EQ(c.currentVerticalSpeed, -9) << "from the first grounded step on";
  // v² / 2g = 100 / 54 m, less the first frame's overshoot of the discrete steps.
  EXPECT_NEAR(peak - ground_y, 100.0f / 54.0f, 0.2f);
  EXPECT_NEAR(frames * DT, 2 * 10.0f / 27.0f, 0.1f) << "up and down at 27 m/s²";
  tw.step(5);
  EXPECT_FLOAT_EQ(c.currentVerticalSpeed, -9);
  EXPECT_EQ(c.CurrentState, CharacterStateBase::GROUNDED_STATE);
}

TEST_F(CharacterTest, LongFallIsCappedAtTheMaximumFallSpeedAndLandsGrounded) {
  // At 27 m/s² the cap of 38 is reached after 38² / 54, about 27 m, so a 60 m drop leaves over
  // half the way at full fall speed. The whole fall takes about 2.3 s, or some 140 frames, well
  // inside the limit of 400.
  load("", {0, 60, 0});
  float lowest = 0;
  bool landed = false;
  for (int i = 0; i < 400 && !landed; ++i) {
    tw.step();
    lowest = std::min(lowest, hero().currentVerticalSpeed);
    // Both the state and the controller's ground contact must agree before the fall counts as
    // over.
    landed = hero().CurrentState == CharacterStateBase::GROUNDED_STATE && hero().IsGrounded();
  }
  EXPECT_TRUE(landed);
  EXPECT_FLOAT_EQ(lowest, -38);
  EXPECT_NEAR(y(), 0, 0.05f);
}

TEST_F(CharacterTest, WalkingOffALedgeStartsTheFallFromRest) {
  // A platform 3 m high ending at z = 2; the hero walks off its edge.
  load("", {0, 3, 0}, box_json("Platform", {0, 1.5f, -3}, {4, 3, 10}));
  settle();
  Character& c = hero();
  script().set_axis("teachVert", 1);
  int frames = 0;
  while (c.CurrentState == CharacterStateBase::GROUNDED_STATE && frames < 300) {
    tw.step();
    ++frames;
  }
  ASSERT_EQ(c.CurrentState, CharacterStateBase::IN_AIR_STATE);
  EXPECT_FLOAT_EQ(c.currentVerticalSpeed, 0) << "not the -9 of the grounded push";
  // The platform spans z from -8 to 2, so the hero's centre is already past the edge when the
  // state changes.
  EXPECT_GT(c.node().position().z, 2);
  tw.step();
  EXPECT_NEAR(c.currentVerticalSpeed, -27 * DT, 0.02f);
  tw.step(10);  // clear of the platform's side before stopping
  script().set_axis("teachVert", 0);
  // Falling 3 m takes about 0.47 s, near 28 frames, so 120 is a generous bound that also keeps a
  // failure from looping forever.
  for (int i = 0; i < 120 && c.CurrentState != CharacterStateBase::GROUNDED_STATE; ++i) tw.step();
  EXPECT_EQ(c.CurrentState, CharacterStateBase::GROUNDED_STATE);
  EXPECT_NEAR(y(), 0, 0.05f);
}

TEST_F(CharacterTest, TurnsToTheMovementInOneFrameWithoutSmoothing) {
  load(R"("rotationSettings": {"rotationSmoothing": 0})");
  settle();
  script().set_axis("teachHor", 1);
  tw.step();
  EXPECT_NEAR(hero().node().forward().x, 1, 1e-4f);

  // With smoothing the same turn takes several frames.
  script().set_axis("teachHor", -1);
  // The hero faces +x from the step above, so the opposite stick asks for a half turn.
  hero().rotationSettings.rotationSmoothing = 15;
  tw.step();
  const float turned = math::angle_between(hero().node().forward(), Vec3(1, 0, 0));
  // One frame covers 15 / 60 = a quarter of the 180 degrees, which is 45.
  EXPECT_NEAR(turned, 180 * 15 * DT, 1.0f);
}

TEST_F(CharacterTest, ControlRotationYawTurnsTheCharacterWhenItIsTheFacingRule) {
  load(R"("rotationSettings": {"orientRotationToMovement": false, "useControlRotation": true})");
  tw.step();
  // Both mouse axes move, so a pitch leaking into the body would show up as a rotation other than
  // 30 degrees of pure yaw.
  script().set_axis("Mouse X", 100);  // 30 degrees a call
  script().set_axis("Mouse Y", 50);
  tw.step();
  EXPECT_LT(degrees_between(hero().node().rotation(), math::euler_to_quat({0, 30, 0})), 0.01f)
      << "only the yaw of the look is taken";
}

// Switching one rule on clears the other, but switching it off does not bring the other back, so
// both may be off at once.
TEST(RotationSettingsTest, TheTwoFacingRulesExcludeEachOther) {
  RotationSettings s;
  s.set_UseControlRotation(true);
  EXPECT_TRUE(s.useControlRotation);
  EXPECT_FALSE(s.orientRotationToMovement);
  s.set_OrientRotationToMovement(true);
  EXPECT_TRUE(s.orientRotationToMovement);
  EXPECT_FALSE(s.useControlRotation);
  s.set_OrientRotationToMovement(false);
  EXPECT_FALSE(s.orientRotationToMovement);
  EXPECT_FALSE(s.useControlRotation) << "switching one off changes only itself";
}

TEST_F(CharacterTest, WithoutAControllerTheCharacterSaysSoAndStandsStill) {
  tw.load(scene_json({R"({"name": "Hero", "components": [{"type": "Character"}]})"}));
  script().set_axis("teachVert", 1);
  tw.step(10);
  EXPECT_TRUE(Log::contains(LogLevel::Error, "has no CharacterController"));
  // The position is compared exactly: neither the held stick nor gravity may move the node when
  // there is no controller.
  EXPECT_EQ(hero().node().position(), Vec3(0));
  EXPECT_FALSE(hero().IsGrounded());
}

}  // namespace
}  // namespace wh::test
