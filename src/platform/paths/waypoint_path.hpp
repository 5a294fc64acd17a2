#pragma once
// A path of waypoints for movers (traffic, pedestrians, animals).
//
//   {"type": "WaypointPath", "loop": true}                 the child objects, in order
//   {"type": "WaypointPath", "points": [[0,0,0],[10,0,0]]} points local to this object
//
// Child waypoints are read where they are each time, so a path can be laid
// out (or moved) by moving its children. A closed path (`loop`) runs from
// the last waypoint back to the first; an open one ends at its last.
#include <vector>

#include "platform/core/component.hpp"

namespace wh {

class WaypointPath : public Component {
  WH_COMPONENT(WaypointPath)
 public:
  std::vector<Vec3> points;  // local to this object; empty: the children are the waypoints
  bool loop = true;

  void describe(Fields& f) override { f("points", points)("loop", loop); }

  int count() const;
  // World position of waypoint `index`, which wraps round on a closed path
  // and is clamped to the ends on an open one. The origin on an empty path.
  Vec3 waypoint(int index) const;
  // The waypoint after `index`; -1 past the end of an open path.
  int next(int index) const;
  // `index` brought into 0..count-1 (wrapped or clamped as in waypoint()).
  int normalise(int index) const;
  // Length of the whole path, closing segment included on a closed path.
  float length() const;
};

}  // namespace wh
