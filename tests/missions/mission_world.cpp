/*
 * Wraps a level under test in the scene it needs to run: a canvas with panels, countdown, fader
 * and instruction line, a minimap, and the managers. The constructor assembles all of this as
 * JSON, loads it into the test world and sets the time mark. Tests then find objects by path, push
 * vehicles and step frames, with times counted from the latest mark. The free functions at the top
 * build the parts that levels are made of.
 */
#include "mission_world.hpp"

#include <gtest/gtest.h>

#include "actors/car_controller.hpp"
#include "flow/game_manager.hpp"
#include "flow/timer.hpp"
#include "platform/anim/animator.hpp"
#include "platform/physics/rigid_body.hpp"
#include "platform/ui/text.hpp"

namespace wh::test {

// Without gravity or drag a pushed car keeps its speed, which lets tests work out arrival times by
// simple division. The wheel paths begin with "Level/", so the vehicle must be a direct child of
// the level.
json vehicle(std::string name, std::string tag, Vec3 position) {
  // Has to be built before `name` is moved from below.
  const std::string path = "Level/" + name + "/";
  json wheel = {{"type", "WheelCollider"}, {"radius", 0.4}};
  json axle = {{"leftWheel", {{"collider", path + "WheelL"}}},
               {"rightWheel", {{"collider", path + "WheelR"}}},
               {"motor", true}};
  json o = object(std::move(name),
                  {{{"type", "RigidBody"},
                    {"mass", 1200},
                    {"useGravity", false},
                    {"drag", 0},
                    {"angularDrag", 0}},
                   {{"type", "BoxCollider"}, {"size", {1.8, 1.2, 4}}},
                   {{"type", "CarController"}, {"axleInfos", {axle}}}},
                  {placed(object("WheelL", {wheel}), {-0.8f, -0.2f, 0}),
                   placed(object("WheelR", {wheel}), {0.8f, -0.2f, 0})});
  o["tag"] = std::move(tag);
  return placed(std::move(o), position);
}

// The box is 2 m deep, so around z = 0 it is entered at z = -1. The mission component comes third,
// after the collider and the renderer.
json trigger(std::string name, json mission, Vec3 position) {
  json box = {{"type", "BoxCollider"}, {"isTrigger", true}, {"size", {8, 4, 2}}};
  json look = {{"type", "MeshRenderer"}, {"color", {1, 1, 0, 0.3}}};
  return placed(object(std::move(name), {box, look, std::move(mission)}, {object("Marker")}),
                position);
}

// Declares the flags that missions set on people and animals. There is just the one state, so
// tests read the flags and not the state.
json figure(std::string name) {
  json params = json::array();
  for (const char* p : {"Talk", "Idle", "hit", "Run"})
    params.push_back({{"name", p}, {"type", "bool"}});
  json def = {{"parameters", params}, {"states", {{{"name", "Idle"}}}}, {"default_state", "Idle"}};
  return object(std::move(name), {{{"type", "Animator"}, {"definition", def}}});
}

json speech_panel(std::string name) {
  return inactive(
      object(std::move(name), json::array(), {object("Line", {{{"type", "Text"}, {"text", ""}}})}));
}

namespace {

// The three sets of controls are active but start at their hidden height: they are shown and
// hidden by sliding, so tests look at local_y for them and at active() for the panels.
json panels() {
  return {object("pnGamePlay"),
          inactive(object(
              "pnLevelComplete", json::array(),
              {object("CongratsText"), inactive(object("TourUnlockInfo")), object("nextButton")})),
          inactive(object("pnGameOver", json::array(),
                          {object("Reason", {{{"type", "Text"}, {"text", ""}}})})),
          inactive(object("pnPause")),
          inactive(object("DialogueBg")),
          object("pnPleaseWait"),
          at_height(object("CarControls"), GameManager::CONTROLS_HIDDEN_Y),
          at_height(object("ShootingControls"), GameManager::CONTROLS_HIDDEN_Y),
          at_height(object("TeacherControls"), GameManager::CONTROLS_HIDDEN_Y)};
}

json countdown() {
  json timer = {{"type", "Timer"},
                {"timer", "Canvas/Countdown/Label"},
                {"TimeOverText", "Canvas/Countdown/TimeOver"}};
  return at_height(
      object("Countdown", {timer},
             {object("Label", {{{"type", "Text"}, {"text", "--:--"}}}),
              inactive(object("TimeOver", {{{"type", "Text"}, {"text", "Time over"}}}))}),
      Timer::HIDDEN_Y);
}

json fader() {
  json image = {{"type", "Image"}};
  json fader = {{"type", "Fader"},
                {"LeftGate", "Canvas/Fader/LeftGate"},
                {"RightGate", "Canvas/Fader/RightGate"},
                {"RadialImg", "Canvas/Fader/Radial"},
                {"FadeImg", "Canvas/Fader/Fade"}};
  // The gates wait 1040 units to either side of the centre, switched off like the two images.
  return object("Fader", {fader},
                {inactive(placed(object("LeftGate", {image}), {-1040, 0, 0})),
                 inactive(placed(object("RightGate", {image}), {1040, 0, 0})),
                 inactive(object("Radial", {image})), inactive(object("Fade", {image}))});
}

json instruction_line() {
  json line = {{"type", "RuntimeInstruction"}, {"messagetext", "Canvas/Instruction/Line"}};
  return at_height(object("Instruction", {line}, {object("Line", {{{"type", "Text"}}})}), 255);
}

// The overlay's opacity group sits where the flow manager looks for it: on
// the first child of the second child of the Map's parent.
json minimap() {
  json cam = placed(object("Map", {{{"type", "MinimapFollow"}}}), {0, 120, 0});
  cam["rotation"] = {90, 0, 0};
  return object(
      "MapHolder", json::array(),
      {cam, object("Frame", json::array(), {object("Overlay", {{{"type", "CanvasGroup"}}})})});
}

// The level list and the time list run in parallel, with a single entry each.
json managers(float time_limit) {
  json gm = game_manager_component();
  json lm = {{"type", "LevelManager"},
             {"Levels", {"Level"}},
             {"levelTime", {time_limit}},
             {"respawnPlayer", false}};
  return object("Managers", {gm, lm});
}

}  // namespace

// The level is loaded switched off, and tests run a step before they drive anything in it.
MissionWorld::MissionWorld(json level, float time_limit) {
  json canvas = object("Canvas", {{{"type", "Canvas"}}}, panels());
  // Taken by value because the elements of an initialiser list are const; the copy can then be
  // moved into the canvas.
  for (json part : {countdown(), fader(), instruction_line(), minimap()})
    canvas["children"].push_back(std::move(part));
  json scene = {
      {"objects",
       {canvas, managers(time_limit), inactive(object("Level", json::array(), std::move(level)))}}};
  tw_.load(scene.dump());
  mark();
}

// Splits at the first slash: the part before it names a root and the rest is looked up below that
// root. A path without a slash means the root itself. A miss records a test failure and returns
// null without ending the test, so the accessors below that use the result directly need a path
// that exists.
Object* MissionWorld::obj(std::string_view path) {
  const size_t slash = path.find('/');
  Object* root = nullptr;
  for (Object* r : world().roots())
    if (r->name() == path.substr(0, slash)) root = r;
  Object* o =
      root && slash != std::string_view::npos ? root->find_child(path.substr(slash + 1)) : root;
  if (!o) ADD_FAILURE() << "no object " << path;
  return o;
}

// An object that is on but lies under a switched-off parent counts as inactive. A missing one
// gives false as well as the recorded failure.
bool MissionWorld::active(std::string_view path) {
  Object* o = obj(path);
  return o && o->active_in_hierarchy();
}

GameManager& MissionWorld::gm() {
  return *obj("Managers")->get_component<GameManager>();
}

Timer& MissionWorld::timer() {
  return *obj("Canvas/Countdown")->get_component<Timer>();
}

RigidBody& MissionWorld::body(std::string_view path) {
  return *obj(path)->get_component<RigidBody>();
}

CarController& MissionWorld::controller(std::string_view path) {
  return *obj(path)->get_component<CarController>();
}

Animator& MissionWorld::animator(std::string_view path) {
  return *obj(path)->get_component<Animator>();
}

std::string MissionWorld::text(std::string_view path) {
  return std::string(obj(path)->get_component<Text>()->text);
}

float MissionWorld::local_y(std::string_view path) {
  return obj(path)->node().local_position().y;
}

// Replaces the whole velocity, sideways and vertical parts included; a negative speed sends the
// vehicle backwards.
void MissionWorld::push(std::string_view path, float speed) {
  body(path).velocity = Vec3(0, 0, speed);
}

// Waits for a mission to take the car from the player, seen as its controller being disabled. The
// mark is set at that moment, so later times count from it; when `seconds` run out first, the mark
// is set there and the result is false.
bool MissionWorld::until_taken(std::string_view path, float seconds) {
  CarController& car = controller(path);
  const double end = world().clock().time() + seconds;
  while (car.enabled() && world().clock().time() < end) step();
  mark();
  return !car.enabled();
}

void MissionWorld::mark() {
  mark_ = world().clock().time();
}

double MissionWorld::since_mark() {
  return world().clock().time() - mark_;
}

// Stops on the first frame at or past `t`, and does nothing if `t` is already behind. The small
// allowance keeps rounding in the summed frame times from adding a frame: at 1.9999999 s a run to
// 2 is finished. Game time has to be advancing, or the loop would not end.
void MissionWorld::run_to(double t) {
  while (since_mark() + 1e-6 < t) step();
}

void MissionWorld::step(int frames) {
  tw_.step(frames, DT);
}

// Runs for a given length and not up to a time after the mark, so it does not wait on game time as
// run_to does.
void MissionWorld::run_unscaled(float seconds) {
  tw_.run_for(seconds, DT);
}

void MissionWorld::pause() {
  gm().btn_pause();
}

void MissionWorld::resume() {
  gm().btn_resume();
}

}  // namespace wh::test
