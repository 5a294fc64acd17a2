#pragma once
// Moves its object along a WaypointPath at `speed` metres per game second.
//
//   {"type": "WaypointMover", "path": "Paths/Loop", "speed": 6, "start_waypoint": 5}
//
// At start the object is put on `start_waypoint` and heads for the next
// one. Speed 0 holds the object where it stands on the path; a positive speed
// goes on from there. A disabled mover stands still, and enabling it sets it
// going (a scene may keep a mover disabled until a script starts it). On an
// open path the mover stops at the last waypoint.
//
// With `face_direction` the object turns to look where it goes; with
// `lock_rotation_x` it keeps its pitch (cars stay level on slopes).
#include "platform/core/component.hpp"
#include "platform/paths/waypoint_path.hpp"

namespace wh {

class WaypointMover : public Component {
  WH_COMPONENT(WaypointMover)
 public:
  Ref<WaypointPath> path;
  float speed = 0;
  bool face_direction = true;
  bool lock_rotation_x = false;
  int start_waypoint = 0;

  void describe(Fields& f) override {
    f("path", path)("speed", speed)("face_direction", face_direction)(
        "lock_rotation_x", lock_rotation_x)("start_waypoint", start_waypoint);
  }
  std::string check() const override;
  static void register_operations(Operations<WaypointMover>& ops) {
    ops.add("set_speed", &WaypointMover::set_speed);
  }
  void start() override;
  void update() override;

  // A negative speed counts as 0.
  void set_speed(float metres_per_second);
  // Before start this only chooses where the mover begins; once it runs,
  // the object is put on that waypoint at once.
  void set_start_waypoint(int index);
  // The waypoint the mover is heading for; -1 once an open path is done.
  int target_waypoint() const { return target_; }
  bool finished() const { return started_ && target_ < 0; }

 private:
  void place_at(int index);
  void advance(float distance);
  void face(Vec3 direction);

  int target_ = -1;
  bool started_ = false;
  bool warned_ = false;
};

}  // namespace wh
