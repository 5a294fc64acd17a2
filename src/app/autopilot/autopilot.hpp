#pragma once
// The autopilot plays the game through the same input a person uses: it
// taps on-screen buttons where the UI draws them and drives with the
// "Horizontal" and "Vertical" axes along the route hints of the level's
// content; on foot it walks with "teachHor" and "teachVert", looks with
// "Mouse X" and "Mouse Y" and taps the gun's buttons (hunt_player.hpp). It
// reads the game's state to decide what to do and to report the
// result; it never calls a game operation, moves an object or changes a
// stored value.
#include <cstdio>
#include <optional>
#include <string>
#include <vector>

#include "app/autopilot/hunt_player.hpp"
#include "app/autopilot/route_driver.hpp"
#include "app/autopilot/walk_driver.hpp"
#include "platform/core/math.hpp"
#include "platform/core/system.hpp"

namespace wh {

class AutopilotRoute;
class AutopilotWalk;
class Object;
class World;

class Autopilot : public System {
 public:
  static constexpr int ORDER = -150;  // before input reads this frame's taps

  struct Plan {
    bool from_first_screen = true;  // menus, level 1, Next; else the level loaded now
    std::FILE* report = stdout;
  };

  explicit Autopilot(World& world) : world_(world) {}
  void configure(Plan plan) { plan_ = plan; }
  int order() const override { return ORDER; }
  void begin_frame() override;

  bool done() const { return done_; }
  // True when every level played was completed.
  bool succeeded() const { return !levels_.empty() && failures_ == 0; }

 private:
  struct LevelRun {
    bool tour = false;
    int index = 0;
    float limit = 0;
    bool counting = false;
  };

  void on_scene(const std::string& scene);
  bool close_ads();
  void press_buttons(const std::vector<std::string>& names);
  bool tap(const Object& button);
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
  size_t next_button_ = 0;
  std::optional<Vec2> tap_up_;  // a tap's release, due in the next frame
  std::optional<LevelRun> run_;
  std::vector<LevelRun> levels_;
  int failures_ = 0;
  bool reported_ = false;
  bool pressed_next_ = false;
  bool done_ = false;
};

}  // namespace wh
