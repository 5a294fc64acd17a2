#pragma once
// The autopilot plays the game through the same input a person uses: it
// taps on-screen buttons where the UI draws them and drives with the
// "Horizontal" and "Vertical" axes along the route hints of the level's
// content; on foot it walks with "teachHor" and "teachVert", looks with
// "Mouse X" and "Mouse Y" and taps the gun's buttons (hunt_player.hpp); with
// the on-screen controls off it presses their bound keys instead. It
// reads the game's state to decide what to do and to report the
// result; it never calls a game operation, moves an object or changes a
// stored value.
#include <chrono>
#include <cstdio>
#include <optional>
#include <string>
#include <vector>

#include "app/autopilot/hunt_player.hpp"
#include "app/autopilot/route_driver.hpp"
#include "app/autopilot/walk_driver.hpp"
#include "platform/core/math.hpp"
#include "platform/core/system.hpp"
#include "platform/input/controls.hpp"

namespace wh {

class AutopilotRoute;
class AutopilotWalk;
class GameManager;
class Object;
class World;

class Autopilot : public System {
 public:
  static constexpr int ORDER = -150;  // before input reads this frame's taps

  struct Plan {
    // Menus, level 1, then Next on each result panel up to `last_level`;
    // else only the level loaded now.
    bool from_first_screen = true;
    std::FILE* report = stdout;
    int last_level = 0;  // from the first screen: the story level to stop after; 0: the last one
  };

  explicit Autopilot(World& world) : world_(world) {}
  void configure(Plan plan) { plan_ = plan; }
  // Plays again, from the scene loaded next, remembering nothing of before (soak runs).
  void restart(Plan plan);
  int order() const override { return ORDER; }
  void begin_frame() override;

  bool done() const { return done_; }
  // True when the road asked for was played to its end and every level on
  // it was completed (a run cut short by a frame cap did not succeed).
  bool succeeded() const { return done_ && !levels_.empty() && failures_ == 0; }

 private:
  struct LevelRun {
    bool tour = false;
    int index = 0;
    float limit = 0;
    bool counting = false;
    double started = 0;  // unscaled game seconds at the level's start
    std::chrono::steady_clock::time_point wall_start;
  };

  void on_scene(const std::string& scene);
  void after_result(const GameManager& gm);
  void next_level();
  bool close_ads();
  void press_buttons(const std::vector<std::string>& names);
  bool tap(const Object& button);
  bool use_control(const Object& control);
  void finish_tap();
  void play_level();
  void start_level_run();
  void drive();
  bool hunt();  // on foot, while a hunt of the level is out
  bool walk();  // a tour: the teacher along the walking route hint
  void report(bool completed);
  void give_up(const std::string& why);
  void release_axes();
  AutopilotRoute* active_route() const;
  float traffic_gap(const Object& vehicle, float speed);

  World& world_;
  Plan plan_;
  RouteDriver driver_;
  HuntPlayer hunter_;
  const AutopilotRoute* driving_ = nullptr;
  WalkDriver walker_;
  const AutopilotWalk* walking_ = nullptr;
  static constexpr double HELD_PATIENCE = 8;  // game seconds at a standstill behind traffic
  static constexpr double EDGE_ON = 4;        // game seconds of not braking for it then
  double held_since_ = 0;
  double ignore_traffic_until_ = -1;
  double traffic_seconds_ = 0;  // game seconds with a vehicle in front, this level
  std::string scene_;
  double scene_since_ = 0;  // unscaled time the scene started
  double last_tap_ = -1e9;
  double result_since_ = 0;  // unscaled time the level's result came
  size_t next_button_ = 0;
  std::optional<Vec2> tap_up_;     // a tap's release, due in the next frame
  std::optional<Control> key_up_;  // a bound key's release, likewise
  std::optional<LevelRun> run_;
  std::vector<LevelRun> levels_;
  int failures_ = 0;
  bool reported_ = false;
  bool pressed_next_ = false;
  bool in_story_ = false;  // from the first screen: level 1 has started
  bool done_ = false;
};

}  // namespace wh
