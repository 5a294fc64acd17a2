// The tranquilliser gun and the hunted animal, with real rays into real
// colliders: darts counted and reloaded, the buttons the player sees, the
// dart left stuck, the first animal hit and what the animal does then.
#include <gtest/gtest.h>

#include <string>

#include "flow/game_manager.hpp"
#include "flow/timer.hpp"
#include "mission_world.hpp"
#include "missions/animal_ai.hpp"
#include "missions/gun_controller.hpp"
#include "platform/anim/animator.hpp"
#include "platform/core/log.hpp"
#include "platform/core/world.hpp"
#include "platform/input/input.hpp"
#include "platform/paths/waypoint_mover.hpp"

namespace wh::test {
namespace {

// The aim stands at (0, 1, 0), so the deer is straight down its +z line. Its body box is 2 m deep,
// which puts the near face at z = 11.
constexpr float DEER_Z = 12;

json box_collider(Vec3 size) {
  return {{"type", "BoxCollider"}, {"size", {size.x, size.y, size.z}}};
}

// The paths name objects that hunt_level builds, so the two must change together. RemainingBullets
// starts from `darts` whatever `in_mag` holds: with 4 darts and 2 in the magazine, one shot leaves
// 3, not 5.
json gun_component(float darts, float in_mag, float mag_size) {
  return {{"type", "GunController"},
          {"ShootRange", 100},
          {"NoOfBulletsbullets", darts},
          {"BulletsinMag", in_mag},
          {"perMagzineBullets", mag_size},
          {"Muzzle", "Level/Aim/Gun/Muzzle"},
          {"Fireclip", "dart"},
          {"Reloadclip", "reload"},
          {"FireBtn", "Level/Buttons/Fire"},
          {"ReloadBtn", "Level/Buttons/Reload"},
          {"NoOfBulletsbulletstext", "Level/Buttons/Total"},
          {"RemainingBullettext", "Level/Buttons/Remaining"},
          {"anim", "Level/Aim/Gun"},
          {"MyAudio", "Level/Aim/Gun"},
          {"Injection", "Dart"},
          {"ShootingHud", "Level/Buttons"}};
}

// The aim at the origin looking along +z, the gun under it, its buttons and
// labels; a deer straight ahead (a body collider on a child of the animal),
// a wall to its right.
json hunt_level(json gun, json deer_ai) {
  // The gun component must stay third, after the Animator and the AudioSource: the refusal test
  // looks for "/components/2" in the load error.
  json gun_obj = object("Gun",
                        {{{"type", "Animator"}, {"controller", "weapon"}},
                         {{"type", "AudioSource"}, {"playOnAwake", false}},
                         std::move(gun)},
                        {inactive(object("Muzzle"))});
  json aim = placed(object("Aim", json::array(), {gun_obj}), {0, 1, 0});
  json label = {{"type", "Text"}, {"text", ""}};
  // Buttons doubles as the gun's ShootingHud, so switching it off takes both buttons and both
  // labels away at once, as the first hit on an animal does.
  json buttons = object("Buttons", json::array(),
                        {object("Fire"), inactive(object("Reload")), object("Total", {label}),
                         object("Remaining", {label})});
  // AnimalAI is on the parent and the collider on a child, so a hit on the body has to lead up to
  // the animal. The Animator comes first because the animal's refusal test removes component 0.
  json deer =
      placed(object("Deer", {{{"type", "Animator"}, {"controller", "animal"}}, std::move(deer_ai)},
                    {placed(object("Body", {box_collider({1, 1, 2})}), {0, 0, 0})}),
             {0, 1, DEER_Z});
  // Spans 7 to 9 in both x and z, clear of the line to the deer. It carries nothing but a
  // collider, so the refusal tests also use it as a target of the wrong kind.
  json wall = placed(object("Wall", {box_collider({2, 4, 2})}), {8, 1, 8});
  // Tests reach the deer as level[2], so new objects belong after it.
  return {aim,
          buttons,
          deer,
          wall,
          inactive(placed(object("DeerCam", {{{"type", "Camera"}, {"depth", 2}}}), {3, 2, 8})),
          inactive(object("NextTask"))};
}

// Behaviour 0 stands still, 1 walks along its path, and 2 is the innocent animal whose fall fails
// the level.
json deer_ai(int behaviour = 0) {
  return {{"type", "AnimalAI"},
          {"AnimalBehaviour", behaviour},
          {"MyCam", "Level/DeerCam"},
          {"NextTaskGenerator", "Level/NextTask"}};
}

// An idle deer and a gun ready to fire. The mark is set when the world loads and nothing here
// moves it, so about 1.5 s have passed when a test begins; later waits are therefore written as
// since_mark() + 2 and not as plain times.
struct Hunt {
  explicit Hunt(float darts, float in_mag, float mag_size)
      : w(hunt_level(gun_component(darts, in_mag, mag_size), deer_ai())) {
    w.step();
    w.gm().ShowShootingControls();
    w.run_to(1.5);  // the controls have slid in
  }
  GunController& gun() { return *w.obj("Level/Aim/Gun")->get_component<GunController>(); }
  // The gun is a child of Aim, so turning Aim turns the gun with it.
  void aim_at(Vec3 p) { w.obj("Level/Aim")->node().look_at(p); }
  // A press of the "Fire" control, as a player makes it; the shot is taken
  // in the frame after the press.
  void fire() {
    w->system<Input>().script().press("Fire");
    w.step(2);
  }
  // Needs two frames, as fire() does: one to take in the press and one for the gun to act on it.
  void reload() {
    w->system<Input>().script().press("Reload");
    w.step(2);
  }
  // True anywhere above the hidden height, so also during a slide. The margin of 1 absorbs
  // rounding once the controls have come to rest.
  bool controls_shown() {
    return w.local_y("Canvas/ShootingControls") > GameManager::CONTROLS_HIDDEN_Y + 1;
  }
  // Counts direct children only, because a dart is attached to the very object its ray met: one in
  // the deer is under Level/Deer/Body, not under Level/Deer.
  int darts_under(std::string_view path) {
    int n = 0;
    for (Object* c : w.obj(path)->children()) n += c->name() == "Dart";
    return n;
  }
  MissionWorld w;
};

TEST(GunController, CountsDartsThroughReloadsAndFailsOnceWhenTheyRunOut) {
  Hunt h(5, 0, 3);       // five darts in reserve, an empty magazine of three
  h.aim_at({0, 30, 5});  // into the sky
  EXPECT_FLOAT_EQ(h.gun().Totalbullets, 5);
  EXPECT_FLOAT_EQ(h.gun().RemainingBullets, 5);
  EXPECT_FALSE(h.w.active("Level/Buttons/Fire"));
  EXPECT_TRUE(h.w.active("Level/Buttons/Reload"));
  EXPECT_EQ(h.w.text("Level/Buttons/Total"), "5");

  struct Step {
    float mag, reserve, remaining;
  };
  // The reload moves a full magazine out of the reserve, 5 - 3 = 2, and leaves RemainingBullets at
  // 5.
  h.reload();
  EXPECT_FLOAT_EQ(h.gun().BulletsinMag, 3);
  EXPECT_FLOAT_EQ(h.gun().Totalbullets, 2);
  EXPECT_TRUE(h.w.active("Level/Buttons/Fire"));
  EXPECT_FALSE(h.w.active("Level/Buttons/Reload"));
  // Each row is the state after one shot. Shots draw on the magazine alone, so the reserve stays
  // at 2 and the remaining count is the sum of the two: 2 + 2, 1 + 2, 0 + 2.
  for (Step s : {Step{2, 2, 4}, Step{1, 2, 3}, Step{0, 2, 2}}) {
    h.fire();
    EXPECT_FLOAT_EQ(h.gun().BulletsinMag, s.mag);
    EXPECT_FLOAT_EQ(h.gun().Totalbullets, s.reserve);
    EXPECT_FLOAT_EQ(h.gun().RemainingBullets, s.remaining);
  }
  // The buttons follow the magazine one frame after the shot that empties it, hence the extra step
  // before they are checked.
  h.w.step();
  EXPECT_FALSE(h.w.active("Level/Buttons/Fire"));
  EXPECT_TRUE(h.w.active("Level/Buttons/Reload"));
  EXPECT_EQ(h.w.text("Level/Buttons/Remaining"), "2");
  h.reload();  // only two left: the magazine takes what there is
  EXPECT_FLOAT_EQ(h.gun().BulletsinMag, 2);
  EXPECT_FLOAT_EQ(h.gun().Totalbullets, 0);
  h.fire();
  EXPECT_FALSE(h.w.gm().isOver);
  h.w->system<Input>().script().press("Fire");
  h.w.step(2);  // the press, then the shot that empties the gun
  EXPECT_FLOAT_EQ(h.gun().RemainingBullets, 0);
  EXPECT_FALSE(h.w.gm().isOver) << "the level fails in the frame after the last shot";
  h.w.step();
  EXPECT_TRUE(h.w.gm().isOver);
  EXPECT_EQ(h.w.text("Canvas/pnGameOver/Reason"), GameManager::REASON_OUT_OF_DARTS);
  EXPECT_TRUE(h.gun().StopShooting);
  EXPECT_TRUE(h.gun().isGameOver);
  EXPECT_FALSE(h.w.active("Level/Buttons/Fire"));
  EXPECT_FALSE(h.w.active("Level/Buttons/Reload"));
  // Leaves time for the controls to slide away; checked at once, they could still be on their way
  // out.
  h.w.run_to(h.w.since_mark() + 2);
  EXPECT_FALSE(h.controls_shown());
  EXPECT_EQ(h.darts_under("Level/Deer/Body"), 0);
}

// The dart already in the magazine is neither topped up nor returned. With 6 in reserve, 1 loaded
// and room for 2, the reload takes 2 from the reserve, giving 2 and 4; topping up would have left
// 5 in reserve.
TEST(GunController, ReloadReplacesWhatIsInTheMagazine) {
  Hunt h(6, 1, 2);
  h.reload();
  EXPECT_FLOAT_EQ(h.gun().BulletsinMag, 2);
  EXPECT_FLOAT_EQ(h.gun().Totalbullets, 4);
  EXPECT_FLOAT_EQ(h.gun().RemainingBullets, 6) << "a reload fires nothing";
}

// One dart in the magazine makes a single shot cover both effects. The frames run: press, then
// shot with the muzzle showing, then muzzle off and Fire replaced by Reload.
TEST(GunController, ShowsTheMuzzleForTheFrameOfTheShotOnly) {
  Hunt h(4, 1, 2);
  h.aim_at({0, 30, 5});
  h.w->system<Input>().script().press("Fire");
  h.w.step();  // the press is taken in; the shot comes in the next step
  EXPECT_FALSE(h.w.active("Level/Aim/Gun/Muzzle"));
  h.w.step();
  EXPECT_TRUE(h.w.active("Level/Aim/Gun/Muzzle"));
  EXPECT_TRUE(h.w.active("Level/Buttons/Fire")) << "the buttons change in the next frame";
  h.w.step();
  EXPECT_FALSE(h.w.active("Level/Aim/Gun/Muzzle"));
  EXPECT_FALSE(h.w.active("Level/Buttons/Fire"));
  EXPECT_TRUE(h.w.active("Level/Buttons/Reload"));
}

TEST(GunController, ADartOnAnythingButAnAnimalStaysThereAndCostsADart) {
  Hunt h(4, 2, 2);
  // The line from (0, 1, 0) runs diagonally and first touches the wall at its near corner, (7, 1,
  // 7).
  h.aim_at({8, 1, 8});
  h.fire();
  ASSERT_EQ(h.darts_under("Level/Wall"), 1);
  // The wall has no children of its own, so the first one is the dart.
  Object* dart = h.w.obj("Level/Wall")->children().front();
  EXPECT_NEAR(glm::length(dart->node().position() - Vec3(7, 1, 7)), 0, 0.05f)
      << "at the wall's face where the ray met it";
  // A dot product above 0.99 keeps the dart within about 8 degrees of the line of the shot.
  EXPECT_GT(glm::dot(dart->node().forward(), glm::normalize(Vec3(8, 0, 8))), 0.99f);
  EXPECT_FALSE(h.gun().Hited);
  EXPECT_FLOAT_EQ(h.gun().RemainingBullets, 3);
  h.w.run_to(h.w.since_mark() + 2);
  EXPECT_TRUE(h.controls_shown());
  EXPECT_FALSE(Log::contains("Animal Ai founded"));
}

// Follows all 4 darts: the hit leaves 3, the ignored second shot 2, and after a reload two more
// leave 0. Running out would fail the level if nothing had been hit, so the last part shows that
// the hit takes precedence.
TEST(GunController, TheFirstAnimalHitEndsTheShootingAndASecondIsIgnored) {
  Hunt h(4, 2, 2);
  h.aim_at({0, 1, DEER_Z});
  h.fire();
  EXPECT_TRUE(h.gun().Hited);
  EXPECT_EQ(h.darts_under("Level/Deer/Body"), 1) << "the dart sticks in the part it hit";
  EXPECT_TRUE(Log::contains("Animal Ai founded"));
  EXPECT_FALSE(h.w.active("Level/Buttons")) << "the shooting screen goes with the hit";
  // The buttons are hidden by now, but the scripted press goes to Input by name and still reaches
  // the gun.
  h.fire();
  EXPECT_EQ(h.darts_under("Level/Deer/Body"), 1);
  EXPECT_FLOAT_EQ(h.gun().RemainingBullets, 2) << "later shots still use darts";
  h.w.run_to(h.w.since_mark() + 2);
  EXPECT_FALSE(h.controls_shown());
  // Out of darts after the hit: no failure.
  h.reload();
  h.fire();
  h.fire();
  h.w.step(3);
  EXPECT_FLOAT_EQ(h.gun().RemainingBullets, 0);
  EXPECT_FALSE(h.w.gm().isOver);
  EXPECT_FALSE(h.gun().isGameOver);
  // The deer reacted to the first dart alone: one bolt, one fall, one close-up.
  h.w.run_to(h.w.since_mark() + 12);
  // The waits add up to more than the 11.2 s from a hit to the next task, so the whole reaction is
  // over here.
  EXPECT_TRUE(h.w.animator("Level/Deer").get_bool("Die"));
  EXPECT_TRUE(h.w.active("Level/NextTask"));
  EXPECT_FALSE(h.w.active("Level/Buttons")) << "and does not come back";
}

// Each case spoils one field of an otherwise valid gun: missing, pointing at an object without the
// needed component, naming an unknown dart, or zero. The load error must mention the field or the
// bad value, and also where the component sits.
TEST(GunController, IsRefusedWithoutItsPartsNamingThem) {
  struct Case {
    const char* field;
    json value;  // null removes the field
    const char* expect;
  };
  const Case cases[] = {
      {"FireBtn", nullptr, "FireBtn"},
      {"anim", "Level/Wall", "anim"},
      {"MyAudio", "Level/Buttons/Fire", "MyAudio"},
      {"Injection", "NoSuchDart", "NoSuchDart"},
      {"ShootRange", 0, "ShootRange"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.field);
    json gun = gun_component(4, 2, 2);
    if (c.value.is_null())
      gun.erase(c.field);
    else
      gun[c.field] = c.value;
    json level = hunt_level(gun, deer_ai());
    // A bare TestWorld is used because the load is meant to fail; MissionWorld loads in its
    // constructor and expects success.
    TestWorld tw;
    json scene = {{"objects", {object("Level", json::array(), level)}}};
    const std::string error = tw.load_error(scene.dump());
    EXPECT_NE(error.find(c.expect), std::string::npos) << error;
    EXPECT_NE(error.find("/components/2"), std::string::npos) << "points at the gun: " << error;
  }
}

// --- The animal -------------------------------------------------------------

struct AnimalCase {
  const char* name;
  int behaviour;
  bool with_mover;
};

// The animal alone, hit at the mark; its path runs along +z.
struct Animal {
  // Starts the countdown before the mark so that tests can tell whether the animal's fall stops it
  // or lets it run. The hit itself is left to the test, which calls Hitted() and then marks again,
  // so its times count from the hit.
  explicit Animal(json ai, bool with_mover, bool mover_enabled = false, json extra = json::array())
      : w(level(std::move(ai), with_mover, mover_enabled, std::move(extra))) {
    w.step();
    w.timer().StartTimer();
    w.step();
    w.mark();
  }
  // Static because it runs in the initialiser of `w`, before the world exists. The path is 200 m
  // long, so an animal running at 5 m/s for the 11.25 s of a test covers at most about 56 m and
  // stays short of its end.
  static json level(json ai, bool with_mover, bool mover_enabled, json extra) {
    json level = hunt_level(gun_component(4, 2, 2), std::move(ai));
    level.push_back(object("DeerPath", {{{"type", "WaypointPath"},
                                         {"loop", false},
                                         {"points", {{0, 1, DEER_Z}, {0, 1, DEER_Z + 200}}}}}));
    if (with_mover)
      level[2]["components"].push_back({{"type", "WaypointMover"},
                                        {"enabled", mover_enabled},
                                        {"path", "Level/DeerPath"},
                                        {"speed", 2}});
    // Extras go to the end, which keeps the deer at index 2.
    for (json& e : extra) level.push_back(std::move(e));
    return level;
  }
  AnimalAI& ai() { return *w.obj("Level/Deer")->get_component<AnimalAI>(); }
  Animator& anim() { return w.animator("Level/Deer"); }
  // Only for an animal built with `with_mover`; tests check that flag before they use the result.
  WaypointMover* mover() { return w.obj("Level/Deer")->get_component<WaypointMover>(); }
  float z() { return w.obj("Level/Deer")->node().position().z; }
  MissionWorld w;
};

// The reaction has three moments, counted from the hit: running at 0.2 s, the fall and the
// close-up at 1.2 s, and the next task at 11.2 s. Each is pinned between one check just before it
// and one just after.
TEST(AnimalAI, IdleAnimalBoltsASecondThenFallsUnderItsCloseUpAndStartsTheNextTask) {
  for (bool with_mover : {false, true}) {
    SCOPED_TRACE(with_mover ? "on a stopped path" : "without a path");
    Animal a(deer_ai(0), with_mover);
    EXPECT_EQ(a.ai().HaveSpline, with_mover);
    a.w.run_to(2);
    EXPECT_FLOAT_EQ(a.z(), DEER_Z) << "an idle animal stands";
    a.ai().Hitted();
    a.w.mark();
    a.w.run_to(0.18);
    EXPECT_FALSE(a.anim().get_bool("Run"));
    a.w.run_to(0.22);
    EXPECT_TRUE(a.anim().get_bool("Run"));
    // The mover was loaded disabled, so it is the bolt that switches it on.
    if (with_mover) {
      EXPECT_TRUE(a.mover()->enabled());
    }
    a.w.run_to(1.18);
    EXPECT_FALSE(a.anim().get_bool("Die"));
    EXPECT_FALSE(a.w.active("Level/DeerCam"));
    if (with_mover) {
      EXPECT_GT(a.z(), DEER_Z + 1.5f) << "it bolted along its path";
    } else {
      EXPECT_FLOAT_EQ(a.z(), DEER_Z) << "it runs in place";
    }
    a.w.run_to(1.22);
    EXPECT_TRUE(a.anim().get_bool("Die"));
    EXPECT_TRUE(a.w.active("Level/DeerCam"));
    // Keeps the place of the fall, to show that the mover carries the animal no further during the
    // ten seconds of the close-up.
    const float fell_at = a.z();
    a.w.run_to(11.15);
    EXPECT_FLOAT_EQ(a.z(), fell_at) << "it lies where it fell";
    EXPECT_TRUE(a.w.active("Level/DeerCam"));
    EXPECT_FALSE(a.w.active("Level/NextTask"));
    EXPECT_TRUE(a.w.timer().startTimer);
    a.w.run_to(11.25);
    EXPECT_FALSE(a.w.active("Level/DeerCam"));
    EXPECT_TRUE(a.w.active("Level/NextTask"));
    EXPECT_FALSE(a.w.timer().startTimer) << "the countdown waits for the next task";
    EXPECT_FALSE(a.w.gm().isCompleted);
  }
}

// Here the fall completes the level instead of starting another task. The animal's own speeds
// replace the mover's loaded speed of 2: 1 while walking, 5 once hit, 0 after the fall.
TEST(AnimalAI, WalkingAnimalRunsOnItsPathAndItsCompanionStopsWhenItFalls) {
  json ai = deer_ai(1);
  ai["Runspeed"] = 5;
  ai["Walkspeed"] = 1;
  ai["EffectOnDie"] = true;
  ai["EffectedAnimal"] = "Level/Mate";
  ai["LevelCompleteOnDie"] = true;
  // May be left out only because LevelCompleteOnDie is set; without either, loading is refused, as
  // the last test shows.
  ai.erase("NextTaskGenerator");
  // The companion has its own mover on the same path, at a speed unlike any of the animal's, so a
  // change to the wrong mover would show.
  json mate = placed(
      object("Mate", {{{"type", "Animator"}, {"controller", "animal"}},
                      {{"type", "WaypointMover"}, {"path", "Level/DeerPath"}, {"speed", 1.5}}}),
      {3, 1, DEER_Z});
  Animal a(ai, true, true, json::array({mate}));
  EXPECT_TRUE(a.anim().get_bool("Walk"));
  EXPECT_FLOAT_EQ(a.mover()->speed, 1);
  a.ai().Hitted();
  a.w.mark();
  a.w.run_to(0.25);
  EXPECT_FLOAT_EQ(a.mover()->speed, 5);
  Animator& mate_anim = a.w.animator("Level/Mate");
  auto* mate_mover = a.w.obj("Level/Mate")->get_component<WaypointMover>();
  a.w.run_to(1.18);
  EXPECT_FALSE(mate_anim.get_bool("Idle")) << "the companion stops at the fall, not the hit";
  EXPECT_FLOAT_EQ(mate_mover->speed, 1.5f);
  a.w.run_to(1.22);
  EXPECT_FLOAT_EQ(a.mover()->speed, 0);
  EXPECT_TRUE(mate_anim.get_bool("Idle"));
  EXPECT_FLOAT_EQ(mate_mover->speed, 0);
  a.w.run_to(11.25);
  EXPECT_TRUE(a.w.gm().isCompleted) << "this capture completes the level";
  EXPECT_FALSE(a.w.active("Level/DeerCam"));
}

// This animal falls at 0.2 s, without the second of running the others get. The fade then begins
// between 4.25 and 4.4 s, and the level fails about a second later, between 5.25 and 5.35 s.
TEST(AnimalAI, InnocentSoulFallsSaysSoAndFailsTheLevel) {
  Animal a(deer_ai(2), false);
  a.ai().Hitted();
  a.w.mark();
  a.w.run_to(0.22);
  EXPECT_TRUE(a.anim().get_bool("Die"));
  EXPECT_FALSE(a.anim().get_bool("Run"));
  a.w.run_to(2.5);
  // Searching backwards from position 0 can match only at the start, so this asks whether the text
  // shown is a beginning of the sentence. The check therefore holds while the line is still partly
  // written.
  EXPECT_EQ(
      std::string("You have killed an innocent soul").rfind(a.w.text("Canvas/Instruction/Line"), 0),
      0u);
  EXPECT_FALSE(a.w.active("Level/DeerCam"));
  EXPECT_TRUE(a.w.timer().startTimer) << "the countdown runs on";
  a.w.run_to(4.25);
  EXPECT_FALSE(a.w.active("Canvas/Fader/Fade"));
  a.w.run_to(4.4);
  EXPECT_TRUE(a.w.active("Canvas/Fader/Fade"));
  a.w.run_to(5.25);
  EXPECT_FALSE(a.w.gm().isOver);
  a.w.run_to(5.35);
  EXPECT_TRUE(a.w.gm().isOver);
  EXPECT_EQ(a.w.text("Canvas/pnGameOver/Reason"), GameManager::REASON_INNOCENT_ANIMAL);
  EXPECT_FALSE(a.w.active("Level/NextTask"));
}

// What is required depends on the behaviour: the close-up camera for 0, a next task for 1 unless
// its fall completes the level, and an Animator even for 2.
TEST(AnimalAI, IsRefusedWithoutWhatItsBehaviourNeeds) {
  struct Case {
    const char* what;
    json ai;
    bool with_animator;
    const char* expect;
  };
  json no_cam = deer_ai(0);
  no_cam.erase("MyCam");
  json no_next = deer_ai(1);
  no_next.erase("NextTaskGenerator");
  json bad_mate = deer_ai(1);
  bad_mate["EffectOnDie"] = true;
  bad_mate["EffectedAnimal"] = "Level/Wall";
  const Case cases[] = {
      {"close-up", no_cam, true, "MyCam"},
      {"next task", no_next, true, "NextTaskGenerator"},
      {"companion of the wrong kind", bad_mate, true, "Level/Wall"},
      {"animator", deer_ai(2), false, "Animator"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    json level = hunt_level(gun_component(4, 2, 2), c.ai);
    // Component 0 of the deer is its Animator; AnimalAI then stands alone.
    if (!c.with_animator) level[2]["components"].erase(0);
    TestWorld tw;
    const std::string error =
        tw.load_error(json{{"objects", {object("Level", json::array(), level)}}}.dump());
    EXPECT_NE(error.find(c.expect), std::string::npos) << error;
    EXPECT_NE(error.find("Level/Deer"), std::string::npos) << error;
  }
}

}  // namespace
}  // namespace wh::test
