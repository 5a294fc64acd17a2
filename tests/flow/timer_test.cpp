/*
 * Checks the level countdown: its label, starting and stopping, and the failure that follows when
 * time runs out. FlowWorld loads the gameplay scene, and the tests set totalTime, start the timer
 * and let frames pass. When the time is up a message shows at once, while the level fails two
 * seconds later, so a completion in between can still win. Frames last 1/60 s, which the step
 * counts and tolerances rely on.
 */
#include <gtest/gtest.h>

#include "flow/game_manager.hpp"
#include "flow/timer.hpp"
#include "flow_fixture.hpp"
#include "platform/core/log.hpp"
#include "platform/ui/text.hpp"

namespace wh::test {
namespace {

std::string label(FlowWorld& w) {
  return w.timer().timer->text;
}

struct FormatCase {
  float seconds;
  const char* shown;
};

TEST(TimerFormat, MinutesAndSeconds) {
  // Seconds are rounded to the nearest whole before the split into minutes, so 59.6 shows 01:00.
  // Halves go to the even number: 58.5 gives 58 and 59.5 gives 60. Minutes may pass two digits, as
  // 6000 shows 100:00.
  const FormatCase cases[] = {
      {125.4f, "02:05"}, {59.6f, "01:00"},   {0.4f, "00:00"},   {6000, "100:00"},
      {59.5f, "01:00"},  {58.5f, "00:58"},   {60, "01:00"},     {119.5f, "02:00"},
      {0, "00:00"},      {3599.6f, "60:00"}, {605.2f, "10:05"}, {9.49f, "00:09"},
  };
  FlowWorld w;
  w.load_gameplay();
  for (const FormatCase& c : cases) {
    w.timer().UpdateLevelTimer(c.seconds);
    EXPECT_EQ(label(w), c.shown) << c.seconds;
  }
  char buf[Timer::LABEL_CAPACITY];
  std::string_view out;
  // Any time below zero is refused, even -0.01, which would round to 0.
  for (float over : {-0.01f, -0.5f, -61.0f}) EXPECT_FALSE(Timer::format_countdown(over, buf, out));
}

TEST(TimerCountdown, RunsOnlyWhileStartedAndSlidesItsLabel) {
  FlowWorld w;
  w.load_gameplay();
  Timer& t = w.timer();
  EXPECT_EQ(t.totalTime, 100.0f) << "level 1's limit from the loader";
  w.run_for(1);
  EXPECT_EQ(t.totalTime, 100.0f) << "not started yet";
  t.StartTimer();
  // The slide is over by now, so the label must stand exactly at its shown height.
  w.run_for(0.55f);
  EXPECT_EQ(t.object().node().local_position().y, Timer::SHOWN_Y);
  // Together with the 0.55 s above this makes 3 s of running, which takes 100 down to 97, shown as
  // 01:37.
  w.run_for(2.45f);
  EXPECT_NEAR(t.totalTime, 97.0f, 0.02f);
  EXPECT_EQ(label(w), "01:37");
  t.StopTime();
  t.StopTime();  // again: slides again, changes nothing else
  w.run_for(0.55f);
  EXPECT_EQ(t.object().node().local_position().y, Timer::HIDDEN_Y);
  const float left = t.totalTime;
  w.run_for(2);
  EXPECT_EQ(t.totalTime, left);
  t.StartTimer();
  w.run_for(1);
  EXPECT_NEAR(t.totalTime, left - 1, 0.02f) << "a restart continues from the time left";
}

TEST(TimerCountdown, UnderHalfASecondShowsZeroAndKeepsRunning) {
  FlowWorld w;
  w.load_gameplay();
  Timer& t = w.timer();
  t.totalTime = 0.5f;
  t.StartTimer();
  // About 0.4 s remain, which rounds to 00:00 although the time is not yet up.
  w.step(6);  // 0.1 s
  EXPECT_EQ(label(w), "00:00");
  EXPECT_TRUE(t.startTimer);
  EXPECT_FALSE(w.active("Canvas/TimeOver"));
}

TEST(TimerCountdown, TimeUpWithdrawsTheControlsAndFailsTwoSecondsLater) {
  FlowWorld w;
  w.load_gameplay();
  GameManager& gm = w.gm();
  // All three groups of controls are brought in first, so that their withdrawal can be seen.
  gm.ShowCarControls();
  gm.ShowShootingControls();
  gm.ShowTeacherControls();
  Timer& t = w.timer();
  t.totalTime = 1.0f;
  t.StartTimer();
  // The frame the time runs out, then the frame the level fails.
  for (int i = 0; i < 120 && t.startTimer; ++i) w.step();
  ASSERT_FALSE(t.startTimer);
  const double time_up = w->clock().time();
  EXPECT_EQ(label(w), "00:00");
  EXPECT_TRUE(w.active("Canvas/TimeOver"));
  for (int i = 0; i < 300 && !gm.isOver; ++i) {
    w.step();
    // The controls get 1.5 s to slide away, then must stay hidden in each frame until the level
    // fails.
    if (w->clock().time() - time_up > 1.5) {
      for (const char* g :
           {"Canvas/CarControls", "Canvas/ShootingControls", "Canvas/TeacherControls"})
        ASSERT_EQ(w.obj(g)->node().local_position().y, GameManager::CONTROLS_HIDDEN_Y) << g;
      ASSERT_EQ(t.object().node().local_position().y, Timer::HIDDEN_Y);
    }
  }
  ASSERT_TRUE(gm.isOver);
  // The tolerance is one and a half frames, because the failure can only fall on a frame.
  EXPECT_NEAR(w->clock().time() - time_up, 2.0, 1.5 / 60) << "fails 2 s after the time is up";
  EXPECT_TRUE(w.active("Canvas/pnGameOver"));
  EXPECT_FALSE(w.active("Canvas/TimeOver")) << "the message gives way to the panel";
  EXPECT_EQ(Log::count("ShowAppLovin Interstitial At Adsmanager"), 1);
}

TEST(TimerCountdown, ACompletionDuringTheTwoSecondsWins) {
  FlowWorld w;
  w.load_gameplay();
  Timer& t = w.timer();
  t.totalTime = 0.2f;
  t.StartTimer();
  w.run_for(0.3f);
  ASSERT_TRUE(w.active("Canvas/TimeOver"));
  w.run_for(1.0f);
  // This comes about 1.1 s after the time ran out, and the next 1.5 s carry the test past the
  // moment of the delayed failure.
  w.gm().LevelComplete();
  w.run_for(1.5f);
  EXPECT_TRUE(w.gm().isOver) << "the late failure only sets its flag";
  EXPECT_TRUE(w.active("Canvas/pnLevelComplete"));
  EXPECT_FALSE(w.active("Canvas/pnGameOver"));
  EXPECT_EQ(Log::count("ShowAppLovin Interstitial At Adsmanager"), 0);
}

TEST(TimerCountdown, ACompletedLevelKeepsTheLastShownTime) {
  FlowWorld w;
  w.load_gameplay();
  Timer& t = w.timer();
  t.totalTime = 30.0f;
  t.StartTimer();
  w.run_for(2.0f);
  w.gm().LevelComplete();
  const std::string shown = label(w);
  EXPECT_EQ(shown, "00:28");
  // Longer than the 28 s left, so a countdown still running would have reached zero and shown its
  // message.
  w.run_for(40.0f);
  EXPECT_EQ(label(w), shown);
  EXPECT_FALSE(w.active("Canvas/TimeOver"));
  EXPECT_FALSE(w.gm().isOver);
}

TEST(TimerCountdown, NoTimeUpAfterAFailure) {
  FlowWorld w;
  w.load_gameplay();
  w.gm().GameOver();
  Timer& t = w.timer();
  t.totalTime = 0.1f;
  t.StartTimer();  // a late start, e.g. by mission content
  // The 0.1 s would run out well within this time, yet neither the message nor a delayed failure
  // may appear.
  w.run_for(0.5f);
  EXPECT_FALSE(w.active("Canvas/TimeOver"));
  EXPECT_FALSE(t.is_invoking("MakeGameOver"));
}

}  // namespace
}  // namespace wh::test
