// The game's own gameplay scene: what the level flow needs of it is there,
// and its buttons work when pressed on the screen.
#include <gtest/gtest.h>

#include <algorithm>
#include <set>

#include "ads/ads_manager.hpp"
#include "app/autopilot/autopilot_route.hpp"
#include "flow/dont_destroy_on_load.hpp"
#include "flow/game_manager.hpp"
#include "flow/level_content.hpp"
#include "flow/level_manager.hpp"
#include "flow/preferences.hpp"
#include "flow/timer.hpp"
#include "missions/talk.hpp"
#include "platform/core/log.hpp"
#include "platform/input/input.hpp"
#include "platform/input/virtual_input.hpp"
#include "platform/render/camera.hpp"
#include "platform/services/ad_stage.hpp"
#include "platform/ui/button.hpp"
#include "platform/ui/canvas_group.hpp"
#include "platform/ui/text.hpp"
#include "platform/ui/ui.hpp"
#include "support/test_world.hpp"

namespace wh::test {
namespace {

class GamePlayScene : public ::testing::Test {
 protected:
  void SetUp() override {
    DontDestroyOnLoad::created = false;
    std::string error;
    ASSERT_TRUE(w->load_scene_now("GamePlay", &error)) << error;
    w.step(1);
  }

  Object* at(std::string_view path) {
    Object* o = w->find("/" + std::string(path));
    if (!o) o = find_any(path);
    EXPECT_NE(o, nullptr) << path;
    return o;
  }
  // Also inactive objects.
  Object* find_any(std::string_view path) {
    const size_t slash = path.find('/');
    for (Object* r : w->roots())
      if (r->name() == path.substr(0, slash))
        return slash == std::string_view::npos ? r : r->find_child(path.substr(slash + 1));
    return nullptr;
  }
  // Presses and releases the pointer over the object, as a player would.
  bool press(std::string_view path) { return press_object(*at(path)); }
  bool press_object(const Object& o) {
    Vec2 p;
    Ui& ui = w->system<Ui>();
    if (!ui.screen_point_of(o, p)) return false;
    return ui.click(p);
  }
  bool on_screen(std::string_view path) {
    UiBox box;
    if (!w->system<Ui>().box_of(*at(path), box)) return false;
    const Vec2 a = box.to_screen.apply(box.min), b = box.to_screen.apply(box.max);
    return std::max(a.y, b.y) > 0 && std::min(a.y, b.y) < 720 && std::max(a.x, b.x) > 0 &&
           std::min(a.x, b.x) < 1280;
  }

  void key(Key k) {
    w->system<Input>().feed_key(k, true);
    w.step(1);
    w->system<Input>().feed_key(k, false);
    w.step(1);
  }
  void start_button() {
    w->system<Input>().feed_gamepad_button(GamepadButton::Start, true);
    w.step(1);
    w->system<Input>().feed_gamepad_button(GamepadButton::Start, false);
    w.step(1);
  }
  bool paused() { return at("Canvas/pnPause")->active_in_hierarchy(); }
  // Pausing asks for an interstitial; while it is up the game hears no keys,
  // so a player closes it first, as a person would, with its own button: a
  // tap on it, over the raised pause panel.
  void close_ad() {
    AdStage& stage = w->system<AdStage>();
    if (!stage.overlay_active()) return;
    w.run_for(AdStage::CLOSE_BUTTON_SECONDS + 0.1f);
    Object* close = AdsManager::Instance->object().find_child("AdOverlay/FullScreen/Close");
    ASSERT_NE(close, nullptr);
    ASSERT_TRUE(press_object(*close)) << "the ad's close button is covered";
    w.step(1);
    ASSERT_FALSE(stage.overlay_active());
  }
  // The element itself (or a child of it) is what a tap at its centre reaches.
  bool takes_the_tap(std::string_view path) {
    Ui& ui = w->system<Ui>();
    Object* o = at(path);
    Vec2 p;
    if (!o || !ui.screen_point_of(*o, p)) return false;
    const Object* top = ui.hit_test(p).object;
    return top && (top == o || top->is_child_of(o));
  }
  std::string text(std::string_view path) { return at(path)->get_component<Text>()->text; }
  // Runs frames until the opening conversation has handed over (or `seconds` of real time).
  void run_to_hand_over(float seconds) {
    for (int i = 0; i < int(seconds * 60) && !Timer::Instance->startTimer; ++i) w.step(1);
  }

  TestWorld w;
};

TEST_F(GamePlayScene, HoldsTenStoryLevelsAndFiveToursWithTheirLimits) {
  LevelManager& lm = *at("GameManager")->get_component<LevelManager>();
  ASSERT_EQ(lm.Levels.size(), 10u);
  ASSERT_EQ(lm.TourLevels.size(), 5u);
  EXPECT_EQ(lm.levelTime, (std::vector<float>{180, 420, 240, 480, 360, 480, 240, 540, 540, 600}));
  EXPECT_EQ(lm.TourlevelTime, (std::vector<float>{150, 150, 150, 150, 150}));
  EXPECT_TRUE(lm.respawnPlayer);
  for (size_t i = 0; i < 10; ++i) {
    EXPECT_EQ(lm.Levels[i]->active_self(), i == 0) << "level 1 is the stored default";
    // Every story level holds its content now; only the one played is built.
    EXPECT_TRUE(LevelContent::holds_content(*lm.Levels[i].get())) << "story level " << i + 1;
    EXPECT_EQ(lm.Levels[i]->children().empty(), i != 0) << "story level " << i + 1;
    EXPECT_NE(lm.playerSpawns[i].get(), nullptr);
  }
  for (const ObjRef& t : lm.TourLevels) EXPECT_FALSE(t->active_self());
  EXPECT_EQ(Timer::Instance->totalTime, 180.0f);
  EXPECT_EQ(lm.Player->node().position(), lm.playerSpawns[0]->node().position());
  EXPECT_FALSE(lm.ZooLive->active_self());
  EXPECT_NE(GameManager::Instance->RootAlpha.get(), nullptr);
  EXPECT_FALSE(Log::contains(LogLevel::Error, "GameManager"));
  EXPECT_FALSE(Log::contains(LogLevel::Error, "LevelManager"));
}

TEST_F(GamePlayScene, EveryResultAndPauseOperationHasAButton) {
  std::set<std::string> bound;
  std::vector<Button*> buttons;
  for (Object* r : w->roots()) r->get_components_in_children(buttons, true);
  for (Button* b : buttons)
    for (const UiCall& c : b->onClick)
      if (c.component == "GameManager") bound.insert(c.operation);
  for (const char* op : {"btn_Next", "btn_Replay", "btn_MainMenu", "btn_pause", "btn_resume"})
    EXPECT_TRUE(bound.count(op)) << op;
}

TEST_F(GamePlayScene, PauseAndResumeByPressingTheButtons) {
  ASSERT_TRUE(press("Canvas/pnGamePlay/btnPause"));
  EXPECT_EQ(w->clock().time_scale(), 0.0f);
  EXPECT_TRUE(at("Canvas/pnPause")->active_in_hierarchy());
  EXPECT_FALSE(at("Canvas/pnGamePlay")->active_in_hierarchy());
  w.step(1);
  ASSERT_TRUE(press("Canvas/pnPause/btnResume"));
  EXPECT_EQ(w->clock().time_scale(), 1.0f);
  EXPECT_FALSE(at("Canvas/pnPause")->active_in_hierarchy());
}

TEST_F(GamePlayScene, NextOnTheResultPanelRaisesTheLevel) {
  GameManager::Instance->LevelComplete();
  w.step(1);
  EXPECT_TRUE(at("Canvas/pnLevelComplete/nextButton")->active_in_hierarchy());
  ASSERT_TRUE(press("Canvas/pnLevelComplete/nextButton"));
  EXPECT_EQ(Preferences::Instance().Level(), 2);
  EXPECT_EQ(Preferences::Instance().LevelUnlock(), 2);
  EXPECT_TRUE(at("Canvas/pnPleaseWait")->active_in_hierarchy());
}

TEST_F(GamePlayScene, ControlsAndCountdownSlideIntoAndOutOfView) {
  EXPECT_FALSE(on_screen("Canvas/pnGamePlay/CarControls"));
  EXPECT_FALSE(on_screen("Canvas/Countdown"));
  GameManager::Instance->ShowCarControls();
  Timer::Instance->StartTimer();
  w.run_for(1.1f);
  EXPECT_TRUE(on_screen("Canvas/pnGamePlay/CarControls"));
  EXPECT_TRUE(on_screen("Canvas/Countdown"));
  EXPECT_FALSE(on_screen("Canvas/pnGamePlay/ShootingControls"));
  GameManager::Instance->HideCarControls();
  Timer::Instance->StopTime();
  w.run_for(1.1f);
  EXPECT_FALSE(on_screen("Canvas/pnGamePlay/CarControls"));
  EXPECT_FALSE(on_screen("Canvas/Countdown"));
}

// The arrival's speech panels lie on a canvas above the gameplay canvas and
// over the result buttons; a result panel still stands above them.
TEST_F(GamePlayScene, AResultPanelStandsAboveTheConversationAndTakesTheTaps) {
  at("Levels/Level1/Arrival/TalkCanvas/PrincipalCanv")->set_active(true);
  at("Levels/Level1/Arrival/TalkCanvas/OfficerCanv")->set_active(true);
  GameManager::Instance->LevelComplete();
  w.step(1);
  for (const char* b : {"Canvas/pnLevelComplete/btnMainMenu", "Canvas/pnLevelComplete/btnReplay",
                        "Canvas/pnLevelComplete/nextButton"})
    EXPECT_TRUE(takes_the_tap(b)) << b;
  ASSERT_TRUE(press("Canvas/pnLevelComplete/btnReplay"));
  EXPECT_TRUE(at("Canvas/pnPleaseWait")->active_in_hierarchy());
}

TEST_F(GamePlayScene, EscapeOrStartPauseAndResumeOnceTheConversationIsOver) {
  // During the opening conversation the back key skips it instead.
  key(Key::Escape);
  EXPECT_FALSE(paused());
  EXPECT_EQ(w->clock().time_scale(), TalkSkip::TIME_SCALE);
  run_to_hand_over(5);
  ASSERT_TRUE(Timer::Instance->startTimer);
  EXPECT_EQ(w->clock().time_scale(), 1.0f);

  key(Key::Escape);
  EXPECT_TRUE(paused());
  EXPECT_EQ(w->clock().time_scale(), 0.0f);
  EXPECT_FALSE(at("Canvas/pnGamePlay")->active_in_hierarchy());
  close_ad();
  key(Key::Escape);
  EXPECT_FALSE(paused());
  EXPECT_EQ(w->clock().time_scale(), 1.0f);
  EXPECT_TRUE(at("Canvas/pnGamePlay")->active_in_hierarchy());
  start_button();
  EXPECT_TRUE(paused());
  close_ad();
  EXPECT_TRUE(takes_the_tap("Canvas/pnPause/btnResume"));
  start_button();
  EXPECT_FALSE(paused());
  EXPECT_EQ(w->clock().time_scale(), 1.0f);
  // Return does not pause; after a result the keys change nothing.
  key(Key::Return);
  EXPECT_FALSE(paused());
  GameManager::Instance->GameOver();
  w.step(1);
  key(Key::Escape);
  EXPECT_FALSE(paused());
}

// Skip plays the opening fast: every line in its order, the gates, the swap
// to the car, the controls, the countdown and the first instruction.
TEST_F(GamePlayScene, SkipPlaysTheOpeningConversationFastAndInOrder) {
  EXPECT_FALSE(find_any("Levels/Level1/Arrival/TalkCanvas/Skip")->active_self())
      << "the arrival's Skip waits for the arrival";
  ASSERT_TRUE(at("Levels/Level1/Scene/TalkCanvas/Skip")->active_in_hierarchy());
  const double started = w->clock().unscaled_time();
  ASSERT_TRUE(press("Levels/Level1/Scene/TalkCanvas/Skip"));
  std::vector<std::string> lines;
  for (int i = 0; i < 5 * 60 && !Timer::Instance->startTimer; ++i) {
    w.step(1);
    for (const char* who : {"Levels/Level1/Scene/TalkCanvas/PrincipalCanv",
                            "Levels/Level1/Scene/TalkCanvas/OfficerCanv"}) {
      const Object* panel = find_any(who);
      if (!panel || !panel->active_in_hierarchy()) continue;
      const std::string line = text(std::string(who) + "/Line");
      if (lines.empty() || lines.back() != line) lines.push_back(line);
    }
  }
  ASSERT_TRUE(Timer::Instance->startTimer) << "no hand-over within 5 s";
  EXPECT_LT(w->clock().unscaled_time() - started, 4.0);
  EXPECT_EQ(lines, (std::vector<std::string>{
                       "Hi Mr George! Why you call me to come quickly?",
                       "Hi Catherine! thanks for coming we need your help.",
                       "Sure, Tell me your problem ?",
                       "We have built a zoo for children in city and we want you to fill it "
                       "with animals.",
                       "That's great, we have to visit the zoo place first.",
                       "Yes why not, let's go and visit the place first.",
                       "Ok let's go.",
                   }));
  EXPECT_EQ(w->clock().time_scale(), 1.0f);
  EXPECT_FALSE(find_any("Levels/Level1/Scene")->active_self());
  EXPECT_TRUE(at("Levels/Level1/Car")->active_in_hierarchy());
  EXPECT_TRUE(at("Levels/Level1/Arrows")->active_in_hierarchy());
  w.run_for(8);
  EXPECT_EQ(text("Canvas/InstructionHolder/Instruction/Line"), "Drive to the zoo car park.");
}

// Each speech panel stands on the side of the screen where its speaker is seen.
TEST_F(GamePlayScene, SpeechPanelsStandOnTheSideOfTheirSpeakers) {
  struct View {
    const char* camera;
    const char* set;
  };
  for (const View v : {View{"Levels/Level1/Scene/CutsceneCam", "Levels/Level1/Scene"},
                       View{"Levels/Level1/ZooCam", "Levels/Level1/Arrival"}}) {
    SCOPED_TRACE(v.camera);
    const Camera* cam = find_any(v.camera)->get_component<Camera>();
    ASSERT_NE(cam, nullptr);
    for (const char* who : {"Principal", "Officer"}) {
      const std::string set = v.set;
      const Vec3 head = find_any(set + "/" + who)->node().position() + Vec3(0, 1.6f, 0);
      const Vec3 seen = cam->world_to_viewport_point(head);
      ASSERT_GT(seen.z, 0) << who << " is behind the camera";
      Object* panel = find_any(set + "/TalkCanvas/" + who + "Canv");
      panel->set_active(true);
      Vec2 p;
      ASSERT_TRUE(w->system<Ui>().screen_point_of(*panel, p)) << who;
      EXPECT_EQ(seen.x > 0.5f, p.x > 640) << who << " seen at " << seen.x << ", panel at " << p.x;
    }
  }
}

TEST_F(GamePlayScene, TheLevelFailedPanelSaysWhy) {
  const std::string plain = text("Canvas/pnGameOver/Hint");
  GameManager::Instance->GameOver(GameManager::REASON_WATER);
  w.step(1);
  EXPECT_TRUE(at("Canvas/pnGameOver")->active_in_hierarchy());
  EXPECT_EQ(text("Canvas/pnGameOver/Hint"), GameManager::REASON_WATER);
  EXPECT_NE(plain, GameManager::REASON_WATER);
  // A later reason does not rewrite the result that stands.
  GameManager::Instance->GameOver(GameManager::REASON_OUT_OF_DARTS);
  EXPECT_EQ(text("Canvas/pnGameOver/Hint"), GameManager::REASON_WATER);
}

TEST_F(GamePlayScene, TheCountdownFailsTheLevelWithTimeOver) {
  run_to_hand_over(60);
  Timer::Instance->totalTime = 0.5f;
  w.run_for(4);
  ASSERT_TRUE(GameManager::Instance->isOver);
  EXPECT_EQ(text("Canvas/pnGameOver/Hint"), GameManager::REASON_TIME_OVER);
}

// The driving controls a touch or mouse-only player drives with.
TEST_F(GamePlayScene, CarControlsHoldTheDrivingAxesWhilePressed) {
  struct Pedal {
    const char* name;
    const char* axis;
    float value;
  };
  // The opening conversation slides them in at its hand-over.
  key(Key::Escape);
  run_to_hand_over(5);
  w.run_for(1.1f);
  Ui& ui = w->system<Ui>();
  for (const Pedal c : {Pedal{"Left", "Horizontal", -1}, Pedal{"Right", "Horizontal", 1},
                        Pedal{"Accelerate", "Vertical", 1}, Pedal{"Brake", "Vertical", -1},
                        Pedal{"HandBrake", "Jump", 1}}) {
    SCOPED_TRACE(c.name);
    const std::string path = std::string("Canvas/pnGamePlay/CarControls/") + c.name;
    ASSERT_TRUE(on_screen(path));
    ASSERT_TRUE(takes_the_tap(path));
    Vec2 p;
    ASSERT_TRUE(ui.screen_point_of(*at(path), p));
    w->system<Input>().feed_touch(3, PointerPhase::Down, p);
    w.step(2);
    EXPECT_FLOAT_EQ(VirtualInput::get_axis(c.axis), c.value);
    w->system<Input>().feed_touch(3, PointerPhase::Up, p);
    w.step(2);
    EXPECT_FLOAT_EQ(VirtualInput::get_axis(c.axis), 0.0f);
  }
}

// The minimap follows the car once the player has it, and marks the car, its
// heading and the goal (beyond the picture: at its edge, in its direction).
TEST_F(GamePlayScene, TheMinimapFollowsTheCarAndMarksItsHeadingAndTheGoal) {
  EXPECT_FALSE(find_any("Minimap/MinimapCanvas/RootAlpha/MapView/Player")->active_self())
      << "no player marker before there is a car to drive";
  key(Key::Escape);
  run_to_hand_over(5);
  Object* car = at("Levels/Level1/Car");
  Object* map = at("Minimap/Map");
  const std::string view = "Minimap/MinimapCanvas/RootAlpha/MapView";
  Ui& ui = w->system<Ui>();
  const auto screen = [&](const std::string& path) {
    Vec2 p{-1};
    EXPECT_TRUE(ui.screen_point_of(*at(path), p)) << path;
    return p;
  };
  struct Heading {
    float yaw;
    Vec2 nose;  // where the nose lies from the marker's middle on the screen (y down)
  };
  for (const Heading h : {Heading{0, {0, -1}}, Heading{90, {1, 0}}, Heading{180, {0, 1}}}) {
    SCOPED_TRACE(h.yaw);
    car->node().set_rotation(math::euler_to_quat(Vec3(0, h.yaw, 0)));
    w.step(1);
    EXPECT_NEAR(map->node().position().x, car->node().position().x, 0.5f);
    EXPECT_NEAR(map->node().position().z, car->node().position().z, 0.5f);
    const Vec2 middle = screen(view + "/Player/Body"), nose = screen(view + "/Player/Nose");
    EXPECT_NEAR(middle.x, screen(view).x, 2) << "the car is in the middle of the map";
    EXPECT_NEAR(middle.y, screen(view).y, 2);
    const Vec2 d = nose - middle;
    EXPECT_GT(d.x * h.nose.x + d.y * h.nose.y, 4) << "nose at " << d.x << ", " << d.y;
  }
  // The car park lies far to the north-east: the goal marker sits on the map's
  // edge, up and to the right of the car.
  ASSERT_TRUE(at(view + "/Goal")->active_in_hierarchy());
  const Vec2 goal = screen(view + "/Goal"), middle = screen(view + "/Player/Body");
  EXPECT_GT(goal.x, middle.x + 20);
  EXPECT_LT(goal.y, middle.y - 20);
  UiBox box;
  ASSERT_TRUE(ui.box_of(*at(view), box));
  const Vec2 local = at(view + "/Goal")->node().local_position();
  EXPECT_LE(std::abs(local.x), box.size().x / 2);
  EXPECT_LE(std::abs(local.y), box.size().y / 2);
  EXPECT_GT(std::max(std::abs(local.x), std::abs(local.y)), box.size().x / 2 - 20) << "on the edge";
}

// Level 1's guidance along the route the autopilot drives: never more than
// 80 m without a chevron on the road or a sign, and at every turn a tall sign
// at the junction that faces the driver coming up to it.
TEST_F(GamePlayScene, LevelOneGuidesTheDriverAllAlongTheRoute) {
  const AutopilotRoute* route =
      find_any("Levels/Level1/AutopilotRoute")->get_component<AutopilotRoute>();
  ASSERT_NE(route, nullptr);
  std::vector<Vec3> chevrons, signs, sign_facing;
  float sign_height = 0;
  for (const Object* a : find_any("Levels/Level1/Arrows")->children()) {
    const bool sign = a->name().rfind("TurnSign", 0) == 0;
    (sign ? signs : chevrons).push_back(a->node().position());
    if (!sign) continue;
    sign_facing.push_back(a->node().forward());
    if (const Object* board = a->find_child("Board"))
      sign_height = std::max(sign_height, board->node().position().y);
  }
  ASSERT_FALSE(chevrons.empty());
  ASSERT_FALSE(signs.empty());
  EXPECT_GE(sign_height, 4.5f) << "signs stand high enough to be seen over the traffic";
  const auto flat = [](Vec3 v) { return Vec2(v.x, v.z); };
  const auto near_any = [&](const std::vector<Vec3>& set, Vec2 p, float r) {
    return std::any_of(set.begin(), set.end(),
                       [&](Vec3 q) { return glm::length(flat(q) - p) < r; });
  };
  // Walk the route a metre at a time.
  std::vector<Vec2> walk;
  std::vector<Vec2> heading;
  for (size_t i = 0; i + 1 < route->points.size(); ++i) {
    const Vec2 a = flat(route->points[i]), b = flat(route->points[i + 1]);
    const float len = glm::length(b - a);
    for (float t = 0; t < len; t += 1) {
      walk.push_back(a + (b - a) * (t / len));
      heading.push_back((b - a) / len);
    }
  }
  int since = 0, longest = 0;
  for (const Vec2 p : walk) {
    since = near_any(chevrons, p, 4) || near_any(signs, p, 15) ? 0 : since + 1;
    longest = std::max(longest, since);
  }
  EXPECT_LE(longest, 80) << "metres of route without guidance";
  // Turns: where the heading 20 m on differs from the heading 20 m back by 60 degrees or more.
  int turns = 0;
  for (size_t i = 20; i + 20 < walk.size(); i += 10) {
    const Vec2 before = heading[i - 20], after = heading[i + 20];
    if (glm::dot(before, after) > 0.5f) continue;
    ++turns;
    SCOPED_TRACE(testing::Message() << "turn at " << walk[i].x << ", " << walk[i].y);
    bool faced = false;
    for (size_t k = 0; k < signs.size(); ++k)
      faced |= glm::length(flat(signs[k]) - walk[i]) < 35 &&
               glm::dot(glm::normalize(flat(sign_facing[k])), before) > 0.7f;
    EXPECT_TRUE(faced) << "no sign at the junction facing the driver";
    i += 30;  // one turn counted once
  }
  EXPECT_GE(turns, 3);
}

// A pause in the middle of a skip holds it; resuming goes on skipping, and
// the hand-over still brings the clock back to normal.
TEST_F(GamePlayScene, APauseDuringASkipResumesTheSkip) {
  ASSERT_TRUE(press("Levels/Level1/Scene/TalkCanvas/Skip"));
  w.step(3);
  GameManager::Instance->btn_pause();
  EXPECT_EQ(w->clock().time_scale(), 0.0f);
  w.step(3);
  GameManager::Instance->btn_resume();
  EXPECT_EQ(w->clock().time_scale(), TalkSkip::TIME_SCALE);
  run_to_hand_over(5);
  ASSERT_TRUE(Timer::Instance->startTimer);
  EXPECT_EQ(w->clock().time_scale(), 1.0f);
  GameManager::Instance->btn_pause();
  GameManager::Instance->btn_resume();
  EXPECT_EQ(w->clock().time_scale(), 1.0f) << "after the conversation, resume is normal speed";
}

}  // namespace
}  // namespace wh::test
