// The on-screen stick's arithmetic: deflection, dead zone, pointer ownership.
#include "platform/input/stick_control.hpp"

#include <gtest/gtest.h>

namespace wh::test {
namespace {

TEST(StickControl, DeflectionFollowsItsOwnPointer) {
  StickControl stick;
  stick.radius = 100;
  stick.dead_zone = 0.1f;
  const Vec2 centre(200, 150);
  ASSERT_TRUE(stick.press(3, centre, centre));
  EXPECT_TRUE(stick.active());
  EXPECT_EQ(stick.value(), Vec2(0));

  stick.move(3, centre + Vec2(250, 0));  // past the rim: full right, knob on the rim
  EXPECT_EQ(stick.value(), Vec2(1, 0));
  EXPECT_EQ(stick.knob_offset(), Vec2(100, 0));

  stick.move(3, centre + Vec2(-300, 300));  // diagonal: length 1, not 1.41
  EXPECT_NEAR(glm::length(stick.value()), 1.0f, 1e-5);
  EXPECT_NEAR(stick.value().x, -0.7071f, 1e-4);

  stick.move(3, centre + Vec2(0, 5));  // inside the dead zone
  EXPECT_EQ(stick.value(), Vec2(0));
  stick.move(3, centre + Vec2(0, 55));  // halfway past the dead zone's edge
  EXPECT_NEAR(stick.value().y, 0.5f, 1e-5);

  EXPECT_FALSE(stick.press(4, centre, centre + Vec2(90, 0)));  // a second finger does not take it
  stick.move(4, centre + Vec2(90, 0));
  EXPECT_NEAR(stick.value().y, 0.5f, 1e-5);
  EXPECT_FALSE(stick.release(4));
  EXPECT_TRUE(stick.release(3));
  EXPECT_FALSE(stick.active());
  EXPECT_EQ(stick.value(), Vec2(0));
}

}  // namespace
}  // namespace wh::test
