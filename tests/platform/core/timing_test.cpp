// Timed sequences, delayed calls and tweens against the game clock.
#include <gtest/gtest.h>

#include "platform/core/log.hpp"
#include "platform/tween/tweener.hpp"
#include "probe_components.hpp"
#include "support/test_world.hpp"

namespace wh::test {
namespace {

constexpr float DT = 1.0f / 60.0f;

// Its sequences add a mark at each point they pass, so a test can read how far they have come.
// They use the component's own fields, so they must not resume once it is destroyed.
class Sequencer : public Component {
  WH_COMPONENT(Sequencer)
 public:
  std::vector<std::string> marks;
  Sequence game_then_frame() {
    marks.push_back("begin");
    co_await wait(1.0f);
    marks.push_back("after 1s");
    co_await next_frame();
    marks.push_back("next frame");
  }
  Sequence real_time() {
    co_await wait_unscaled(0.5f);
    marks.push_back("unscaled");
  }
};
WH_REGISTER_COMPONENT(Sequencer)

TEST(Sequences, WaitsFollowGameTimeAndFreezeWhenPaused) {
  TestWorld w;
  Sequencer* s = w->create_object("S")->add_component<Sequencer>();
  s->start_sequence(s->game_then_frame());
  EXPECT_EQ(s->marks, std::vector<std::string>{"begin"}) << "the first step runs at once";
  // One step is a sixtieth of a second, so 59 fall just short of the one second wait and the 60th
  // ends it.
  w.step(59);
  EXPECT_EQ(s->marks.size(), 1u);
  w.step(1);
  EXPECT_EQ(s->marks.back(), "after 1s");
  w.step(1);
  EXPECT_EQ(s->marks.back(), "next frame");

  s->marks.clear();
  s->start_sequence(s->game_then_frame());
  s->start_sequence(s->real_time());
  w->clock().set_time_scale(0);
  // 120 frames are two real seconds, far past the unscaled half second, while game time stands
  // still.
  w.step(120);
  EXPECT_EQ(s->marks, (std::vector<std::string>{"begin", "unscaled"}))
      << "a game-time wait holds while paused; an unscaled wait does not";
  w->clock().set_time_scale(1);
  // The wait still needs its full 60 frames, so the paused ones counted for nothing.
  w.step(59);
  EXPECT_EQ(s->marks.back(), "unscaled");
  w.step(1);
  EXPECT_EQ(s->marks.back(), "after 1s");
}

TEST(Sequences, StopWithTheirHost) {
  TestWorld w;
  Object* o = w->create_object("S");
  Sequencer* s = o->add_component<Sequencer>();
  s->start_sequence(s->game_then_frame());
  w->destroy(o);
  w.step(120);  // would touch the destroyed component if it resumed
  EXPECT_EQ(w->find("S"), nullptr);
}

TEST(DelayedCalls, ByNameWithCancelAndUnknownName) {
  TestWorld w;
  journal().clear();
  Probe* p = w->create_object("P")->add_component<Probe>();
  p->invoke("Ping", 0.5f);
  EXPECT_TRUE(p->is_invoking("Ping"));
  // Half a second is 30 frames, so the call is still one frame away.
  w.step(29);
  EXPECT_TRUE(std::find(journal().begin(), journal().end(), "probe:Ping") == journal().end());
  w.step(1);
  EXPECT_EQ(std::count(journal().begin(), journal().end(), "probe:Ping"), 1);
  EXPECT_FALSE(p->is_invoking("Ping"));

  p->invoke("Ping", 0.2f);
  p->cancel_invoke("Ping");
  // 0.2 s is 12 frames; 30 go well past the time the cancelled call was due.
  w.step(30);
  EXPECT_EQ(std::count(journal().begin(), journal().end(), "probe:Ping"), 1);

  p->invoke("NoSuchOperation", 0.1f);
  // The error is logged by invoke itself, before any frame runs.
  EXPECT_TRUE(Log::contains(LogLevel::Error, "no operation 'NoSuchOperation'"));
  w.step(10);

  p->invoke_repeating("Ping", 0.1f, 0.1f);
  w.step(36);  // 0.6 s: calls at 0.1 .. 0.6
  // Six repeated calls and the single one from the start of the test.
  EXPECT_EQ(std::count(journal().begin(), journal().end(), "probe:Ping"), 7);
  EXPECT_TRUE(p->call("Count", 3));
  EXPECT_EQ(p->number, 3);
}

TEST(Tweens, SlideReachesTargetAtItsDurationAndCompletesOnce) {
  TestWorld w;
  Object* o = w->create_object("Panel");
  int done = 0;
  tween::move_local_y(*o, 255.0f, 1.0f).on_complete([&] { ++done; });
  // Eased out (quadratic): fast at first, slow at the end; linear motion
  // would be at a quarter and a half of the way.
  w.step(15);
  // At a quarter of the time the way covered is 1 - 0.75 * 0.75 = 0.4375, about 111.6 of 255,
  // where linear motion would give 63.75.
  EXPECT_NEAR(o->node().local_position().y, 255.0f * (1 - 0.75f * 0.75f), 1.0f);
  w.step(15);
  EXPECT_NEAR(o->node().local_position().y, 255.0f * 0.75f, 1.0f);
  w.step(29);
  EXPECT_LT(o->node().local_position().y, 255.0f);
  w.step(1);
  // The last frame lands on the target itself, so the comparison needs no wide tolerance.
  EXPECT_FLOAT_EQ(o->node().local_position().y, 255.0f);
  w.step(30);
  EXPECT_EQ(done, 1);
}

TEST(Tweens, UnscaledRunsWhilePausedAndRotationGoesTheShortWay) {
  TestWorld w;
  Object* paused = w->create_object("A");
  Object* unscaled = w->create_object("B");
  unscaled->node().set_local_euler({0, 350, 0});
  tween::move_local_x(*paused, 10.0f, 0.5f);
  // From 350 to 10 the short way is 20 degrees up through zero; the long way is 340 degrees down.
  tween::rotate_local(*unscaled, {0, 10, 0}, 0.5f).unscaled();
  w->clock().set_time_scale(0);
  w.step(1);
  bool crossed_zero = false;
  // 40 frames are about 0.67 s, enough to finish the half second turn.
  for (int i = 0; i < 40; ++i) {
    w.step(1);
    const float y = unscaled->node().local_euler().y;
    EXPECT_TRUE(y >= 349.9f || y <= 10.1f) << "went the long way: " << y;
    crossed_zero |= y < 5.0f;
  }
  // A jump straight to 10 would pass the range check in the loop but never show an angle below 5.
  EXPECT_TRUE(crossed_zero);
  EXPECT_NEAR(unscaled->node().local_euler().y, 10.0f, 1e-3);
  EXPECT_EQ(paused->node().local_position().x, 0.0f);
}

TEST(Tweens, DieWithTheirTarget) {
  TestWorld w;
  Object* o = w->create_object("A");
  int done = 0;
  tween::scale(*o, 2.0f, 0.5f).on_complete([&] { ++done; });
  w->destroy(o);
  w.step(60);
  // The steps run to twice the tween's duration, so a completion would have come by now; a tween
  // cut off by its target's destruction does not report one.
  EXPECT_EQ(done, 0);
  EXPECT_EQ(w->system<Tweener>().running(), 0u);
}

}  // namespace
}  // namespace wh::test
