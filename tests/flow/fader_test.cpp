/*
 * Runs the fader's three transitions on a small canvas: a black image that changes its alpha, two
 * gates that slide together, and an image that fills radially. Each test starts a transition,
 * steps the world to chosen moments with at(), and reads the images and nodes directly. The
 * moments lie just beside the phase boundaries, so a phase that is too short or too long shows up.
 */
#include <gtest/gtest.h>

#include "flow/fader.hpp"
#include "support/test_world.hpp"

namespace wh::test {
namespace {

constexpr float DT = 0.01f;

// Every cover starts inactive and uncovered: alpha 0, fill 0, the gates out at -1040 and 1040.
constexpr const char* OVERLAY = R"({"objects": [{"name": "Canvas", "components": [
    {"type": "Canvas"}, {"type": "Fader", "LeftGate": "Canvas/LeftGate",
     "RightGate": "Canvas/RightGate", "RadialImg": "Canvas/Radial", "FadeImg": "Canvas/Fade"}],
  "children": [
    {"name": "Fade", "active": false, "components": [{"type": "Image", "color": [0, 0, 0, 0]}]},
    {"name": "Radial", "active": false, "components": [
      {"type": "Image", "color": [0, 0, 0, 1], "imageType": "Filled", "fillAmount": 0}]},
    {"name": "LeftGate", "active": false, "position": [-1040, 0, 0],
     "components": [{"type": "Image"}]},
    {"name": "RightGate", "active": false, "position": [1040, 0, 0],
     "components": [{"type": "Image"}]}]}]})";

class FaderTest : public ::testing::Test {
 protected:
  void SetUp() override {
    w.load(OVERLAY);
    fader = Fader::Instance;
    ASSERT_NE(fader, nullptr);
    fade = &fader->FadeImg->object();
  }
  // Steps to `t` seconds after the start of the test.
  void at(float t) {
    // The time is absolute, and one already passed does nothing. The small tolerance absorbs the
    // rounding of summed floats, which could otherwise cost an extra frame.
    while (elapsed + 1e-4f < t) {
      w.step(1, DT);
      elapsed += DT;
    }
  }
  float alpha() const { return fader->FadeImg->color.a; }

  TestWorld w;
  Fader* fader = nullptr;
  Object* fade = nullptr;
  float elapsed = 0;
};

TEST_F(FaderTest, FadeCoversHoldsAndUncoversOnTime) {
  struct Case {
    float phase;
  };
  for (const Case c : {Case{1.0f}, Case{0.5f}}) {
    const float p = c.phase;
    // The second round starts where the first ended. With a phase of 0.5 it is covered by 0.51 s,
    // held at 0.99 s and gone by 1.52 s.
    const float start = elapsed;
    fader->Fade(p, p, p, transition::fadeInOut);
    EXPECT_TRUE(fade->active_self());
    at(start + p * 0.5f);
    EXPECT_GT(alpha(), 0.0f);
    EXPECT_LT(alpha(), 1.0f);
    at(start + p + DT);
    EXPECT_FLOAT_EQ(alpha(), 1.0f) << "covered after the first phase";
    at(start + 2 * p - DT);
    EXPECT_FLOAT_EQ(alpha(), 1.0f) << "held through the second";
    at(start + 3 * p + 2 * DT);
    EXPECT_FLOAT_EQ(alpha(), 0.0f);
    EXPECT_FALSE(fade->active_self()) << "inactive when uncovered";
  }
}

TEST_F(FaderTest, GatesMeetHoldAndOpenToTheSides) {
  Object* left = fader->LeftGate.get();
  Object* right = fader->RightGate.get();
  fader->Fade(1, 1, 1, transition::gates);
  EXPECT_TRUE(left->active_self() && right->active_self());
  at(1.0f + DT);
  EXPECT_FLOAT_EQ(left->node().local_position().x, 0.0f);
  EXPECT_FLOAT_EQ(right->node().local_position().x, 0.0f);
  at(2.0f);
  EXPECT_FLOAT_EQ(left->node().local_position().x, 0.0f) << "still closed until 2 s";
  at(2.5f);
  EXPECT_LT(left->node().local_position().x, -100.0f);
  at(3.0f + 2 * DT);
  EXPECT_FLOAT_EQ(left->node().local_position().x, -Fader::GATE_OPEN_X);
  EXPECT_FLOAT_EQ(right->node().local_position().x, Fader::GATE_OPEN_X);
  EXPECT_FALSE(left->active_self() || right->active_self());
}

TEST_F(FaderTest, RadialUsesTheUncoverTimeSetBefore) {
  Image* radial = fader->RadialImg.get();
  // RadialFillIn() takes only the cover and hold times, so the uncover time must be set first; 2.5
  // s is then halfway through uncovering.
  fader->FadeOutsec = 1;
  fader->RadialFillIn(1, 1);
  at(1.0f + DT);
  EXPECT_FLOAT_EQ(radial->fillAmount, 1.0f);
  at(2.5f);
  EXPECT_GT(radial->fillAmount, 0.0f);
  EXPECT_LT(radial->fillAmount, 1.0f);
  at(3.0f + 2 * DT);
  EXPECT_FLOAT_EQ(radial->fillAmount, 0.0f);
  EXPECT_FALSE(radial->object().active_self());
}

TEST_F(FaderTest, AFadeStartedWhileUncoveringCoversFromThePartialValue) {
  // With no hold, uncovering runs from 1 s to 2 s, so 1.5 s catches a partial alpha.
  fader->Fade(1, 0, 1, transition::fadeInOut);
  at(1.5f);
  const float partial = alpha();
  ASSERT_GT(partial, 0.0f);
  ASSERT_LT(partial, 1.0f);
  fader->Fade(1, 0, 1, transition::fadeInOut);
  at(1.5f + DT * 2);
  EXPECT_LT(alpha(), 1.0f);
  EXPECT_GT(alpha(), 0.0f) << "no jump back to transparent";
}

TEST_F(FaderTest, PausedTimeHoldsATransition) {
  fader->Fade(1, 1, 1, transition::fadeInOut);
  at(0.5f);
  const float a = alpha();
  // The 100 frames are a full second, enough to finish covering if the transition ignored the time
  // scale.
  w->clock().set_time_scale(0);
  w.step(100, DT);
  EXPECT_FLOAT_EQ(alpha(), a);
}

}  // namespace
}  // namespace wh::test
