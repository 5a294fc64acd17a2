// The small runtime helpers: the button wave, slow motion, self-destruction,
// once-only persistence, the splash step and the scene button.
#include <gtest/gtest.h>

#include "flow/buttons_animator.hpp"
#include "flow/destroy_after.hpp"
#include "flow/dont_destroy_on_load.hpp"
#include "flow/game_controller.hpp"
#include "platform/core/log.hpp"
#include "platform/input/input.hpp"
#include "support/test_world.hpp"

namespace wh::test {
namespace {

constexpr float DT = 0.01f;  // 100 frames a second: the wave's 0.2 s steps fall on frames

float tip_of(Object* o) {
  const float z = o->node().local_euler().z;
  return z > 180 ? z - 360 : z;
}

TEST(ButtonsAnimator, WaveOfThreeButtonsFollowsItsTimeline) {
  TestWorld w;
  w.load(R"({"objects": [{"name": "Row", "components": [
      {"type": "ButtonsAnimator", "Buttons": ["Row/B0", "Row/B1", "Row/B2"]}],
    "children": [{"name": "B0"}, {"name": "B1"}, {"name": "B2"}]}]})");
  auto* anim = w.get("Row")->get_component<ButtonsAnimator>();
  Object* b[3] = {w.get("B0"), w.get("B1"), w.get("B2")};
  // Times (s) at which each step starts: 0 tips B0 (the start runs the first step).
  struct Step {
    float at;
    int next_id;  // curButtonId just after the step
  };
  const Step steps[] = {{0.0f, 1}, {0.2f, 2},  {0.4f, 3}, {0.6f, 2}, {0.8f, 1},
                        {1.0f, 0}, {1.2f, -1}, {1.4f, 0}, {1.6f, 1}};
  float t = 0;
  for (const Step& s : steps) {
    while (t + 1e-4f < s.at + DT) {
      w.step(1, DT);
      t += DT;
    }
    EXPECT_EQ(anim->curButtonId, s.next_id) << "after the step at " << s.at;
  }
  // B0 was tipped at 0 s, returned from 1.2 s and tipped again at 1.6 s.
  EXPECT_LT(tip_of(b[0]), -0.1f);
  EXPECT_GT(tip_of(b[2]), -5.0f);
}

// A start below the row (from content) begins the wave at its first button
// at once, and the wave never reaches outside the row.
TEST(ButtonsAnimator, AStartBelowTheRowBeginsAtItsFirstButton) {
  TestWorld w;
  w.load(R"({"objects": [{"name": "Row", "components": [
      {"type": "ButtonsAnimator", "curButtonId": -3, "Buttons": ["Row/B0", "Row/B1"]}],
    "children": [{"name": "B0"}, {"name": "B1"}]}]})");
  auto* anim = w.get("Row")->get_component<ButtonsAnimator>();
  w.run_for(0.1f, DT);
  EXPECT_LT(tip_of(w.get("B0")), -0.1f);
  EXPECT_EQ(tip_of(w.get("B1")), 0.0f);
  for (int i = 0; i < 200; ++i) {
    w.step(1, DT);
    ASSERT_GE(anim->curButtonId, -1);
    ASSERT_LE(anim->curButtonId, 2);
  }
}

TEST(ButtonsAnimator, WithoutButtonsItAlternatesAndMovesNothing) {
  TestWorld w;
  w.load(R"({"objects": [{"name": "Row", "components": [{"type": "ButtonsAnimator"}]}]})");
  auto* anim = w.get("Row")->get_component<ButtonsAnimator>();
  w.step(1, DT);
  EXPECT_EQ(anim->curButtonId, -1);
  EXPECT_TRUE(anim->is_invoking("SideAnimDown"));
  w.step(20, DT);
  EXPECT_EQ(anim->curButtonId, 0);
  EXPECT_TRUE(anim->is_invoking("SideANimUp"));
}

TEST(GameController, SlowMotionTogglesAndPausedTimeGoesToOne) {
  TestWorld w;
  w.load(R"({"objects": [{"name": "GC", "components": [{"type": "GameController"}]}]})");
  EXPECT_EQ(w->app().target_frame_rate, 60);
  auto* gc = w.get("GC")->get_component<GameController>();
  struct Case {
    float before, after;
  };
  for (const Case c : {Case{1.0f, 0.2f}, Case{0.2f, 1.0f}, Case{0.0f, 1.0f}}) {
    w->clock().set_time_scale(c.before);
    gc->ToggleSlowMotion();
    EXPECT_FLOAT_EQ(w->clock().time_scale(), c.after) << "from " << c.before;
  }
  // The "Slow Motion" button toggles once per press.
  w->clock().set_time_scale(1);
  w->system<Input>().script().press("Slow Motion");
  w.step();
  EXPECT_FLOAT_EQ(w->clock().time_scale(), 0.2f);
  w.step(3);
  EXPECT_FLOAT_EQ(w->clock().time_scale(), 0.2f);
}

TEST(DestroyAfter, RemovesItsObjectAfterFiveGameSeconds) {
  TestWorld w;
  w.load(R"({"objects": [{"name": "Shell", "components": [{"type": "destroyAfter"}]}]})");
  w.run_for(4.9f, 0.1f);
  EXPECT_NE(w->find("Shell"), nullptr);
  w->clock().set_time_scale(0);
  w.run_for(10, 0.1f);
  EXPECT_NE(w->find("Shell"), nullptr) << "paused time does not count";
  w->clock().set_time_scale(1);
  w.run_for(0.2f, 0.1f);
  EXPECT_EQ(w->find("Shell"), nullptr);
}

TEST(DontDestroyOnLoad, OnlyTheFirstCarrierPersists) {
  DontDestroyOnLoad::created = false;
  TestWorld w;
  constexpr const char* SCENE = R"({"objects": [
    {"name": "Keeper", "components": [{"type": "DontDestroyOnLoad"}]},
    {"name": "Plain"}]})";
  w.load(SCENE);
  ObjRef first(w.get("Keeper"));
  w.load(SCENE);  // the scene entered a second time brings another copy
  w.step();
  std::vector<Object*> keepers;
  for (Object* r : w->roots())
    if (r->name() == "Keeper") keepers.push_back(r);
  ASSERT_EQ(keepers.size(), 1u);
  EXPECT_EQ(keepers[0], first.get()) << "the copy goes, the first stays";
  DontDestroyOnLoad::created = false;
}

}  // namespace
}  // namespace wh::test
