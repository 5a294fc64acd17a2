#pragma once
// A gameplay world for the mission tests: the flow services of the gameplay
// scene (flow manager with its panels and control groups, content loader,
// countdown, fader, instruction line, minimap) around one story level whose
// root holds the mission content a test gives, with real physics: vehicles
// are rigid bodies with a drive controller that roll into trigger boxes.
#include <nlohmann/json.hpp>

#include <string>
#include <string_view>

#include "support/scene_json.hpp"
#include "support/test_world.hpp"

namespace wh {
class Animator;
class CarController;
class GameManager;
class RigidBody;
class Timer;
}  // namespace wh

namespace wh::test {

using nlohmann::json;

// A drivable vehicle with its rigid body, a box collider and one driven
// axle, free of gravity so that it rolls on at the speed it is given.
json vehicle(std::string name, std::string tag, Vec3 position);
// A trigger box with a renderer and a marker child, carrying `mission`.
json trigger(std::string name, json mission, Vec3 position = Vec3(0.0f));
// A figure whose animator has the boolean parameters of the cutscenes.
json figure(std::string name);
// A speech panel with its text.
json speech_panel(std::string name);

class MissionWorld {
 public:
  // `level` lists the objects of the level root "Level" (all active when the
  // level starts); `time_limit` is the countdown's limit.
  explicit MissionWorld(json level, float time_limit = 120);

  World& world() { return tw_.world(); }
  World* operator->() { return &tw_.world(); }

  // An object by path from a root ("Level/Car"), active or not.
  Object* obj(std::string_view path);
  bool active(std::string_view path);
  GameManager& gm();
  Timer& timer();
  RigidBody& body(std::string_view vehicle_path);
  CarController& controller(std::string_view vehicle_path);
  Animator& animator(std::string_view path);
  std::string text(std::string_view path);
  float local_y(std::string_view path);

  // Sets the vehicle rolling along +z at `speed`.
  void push(std::string_view vehicle_path, float speed);
  // Steps until the vehicle's drive controller has been switched off (the
  // trigger took it), at most `seconds`; false if it never was.
  bool until_taken(std::string_view vehicle_path, float seconds = 3);
  // Game seconds since the last mark(); run_to(t) steps until t have passed.
  void mark();
  double since_mark();
  void run_to(double seconds_after_mark);
  void step(int frames = 1);
  // Steps frames for `seconds` of real time (game time may stand still).
  void run_unscaled(float seconds);

  void pause();
  void resume();

  static constexpr float DT = 1.0f / 60.0f;

 private:
  TestWorld tw_;
  double mark_ = 0;
};

}  // namespace wh::test
