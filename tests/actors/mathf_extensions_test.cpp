/*
 * Checks the static angle and speed helpers against tables of inputs and expected results. Each
 * test builds its table and then compares it row by row in one loop, labelling a failure with the
 * angle or the row's name, so a new case needs just a new row.
 */
#include "actors/mathf_extensions.hpp"

#include <gtest/gtest.h>

namespace wh {
namespace {

struct ClampCase {
  float angle, min, max, result;
};

TEST(MathfExtensionsTest, ClampAngleWrapsByWholeTurnsThenClamps) {
  // Whole turns come off before the limits apply: 725 - 720 = 5 lies within -75..45. Exactly 360
  // is kept, while 720 loses one turn and stays at 360.
  const ClampCase cases[] = {
      {725, -75, 45, 5},        {-400, -75, 45, -40},
      {100, -75, 45, 45},       {-100, -75, 45, -75},
      {360, -400, 400, 360},    {720, -400, 400, 360},
      {-720, -400, 400, -360},  {0, -75, 45, 0},
      {3.6e9f, -1e9f, 1e9f, 0},  // huge angles do not hang the loop
  };
  for (const ClampCase& c : cases)
    EXPECT_FLOAT_EQ(MathfExtensions::ClampAngle(c.angle, c.min, c.max), c.result)
        << "angle " << c.angle;
}

struct SpeedCase {
  const char* what;
  float got, want;
};

TEST(MathfExtensionsTest, SpeedHelpersStepByDtAndStopAtTheirLimits) {
  const float dt = 0.1f;
  // The helpers run while the table is built. Gravity 27 over 0.1 s takes off 2.7, so -37 would
  // reach -39.7 and is held at -38.
  const SpeedCase cases[] = {
      {"gravity", MathfExtensions::ApplyGravity(0, 27, 38, dt), -2.7f},
      {"gravity capped", MathfExtensions::ApplyGravity(-37, 27, 38, dt), -38},
      {"gravity from a rise", MathfExtensions::ApplyGravity(10, 27, 38, dt), 7.3f},
      {"accelerate", MathfExtensions::AccelerateSpeed(1, 10, 4, false, dt), 2},
      {"accelerate capped", MathfExtensions::AccelerateSpeed(3.5f, 10, 4, false, dt), 4},
      {"accelerate backwards", MathfExtensions::AccelerateSpeed(-3.5f, 10, 4, true, dt), -4},
      {"decelerate", MathfExtensions::DecelerateSpeed(3, 10, dt), 2},
      {"decelerate to 0", MathfExtensions::DecelerateSpeed(0.5f, 10, dt), 0},
      {"decelerate from below", MathfExtensions::DecelerateSpeed(-0.5f, 10, dt), 0},
      {"decelerate from below, part way", MathfExtensions::DecelerateSpeed(-3, 10, dt), -2},
  };
  for (const SpeedCase& c : cases) EXPECT_NEAR(c.got, c.want, 1e-5f) << c.what;
}

}  // namespace
}  // namespace wh
