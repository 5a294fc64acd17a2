#pragma once
// An agent that walks its object over the navigation mesh towards a
// destination, around obstacles and the other agents.
//
//   {"type": "NavMeshAgent", "speed": 3.5, "stoppingDistance": 2, "radius": 0.3}
//
// The object's position is the agent's: the service writes it every fixed
// step. Moving the object by hand puts the agent there (on the nearest point
// of the mesh). A destination off the mesh is replaced by the nearest point
// that can be reached; an agent reaching it stops at `stoppingDistance`
// along its path.
#include <limits>
#include <optional>

#include "platform/core/component.hpp"

namespace wh {

class Navigation;

class NavMeshAgent : public Component {
  WH_COMPONENT(NavMeshAgent)
 public:
  float speed = 3.5f;           // metres per second
  float acceleration = 8.0f;    // metres per second squared
  float angularSpeed = 360.0f;  // degrees per second when turning to the walking direction
  float stoppingDistance = 0;   // stops this far from the end of its path
  float radius = 0.3f;
  float height = 1.8f;
  bool avoidance = true;       // steers round the other agents
  bool updateRotation = true;  // turns to face where it walks

  void describe(Fields& f) override;
  std::string check() const override;
  void on_enable() override;
  void on_disable() override;

  // Walks to `target` (or the nearest point of the mesh that can be reached).
  void set_destination(Vec3 target);
  void reset_path();
  bool has_destination() const { return has_destination_; }
  Vec3 destination() const { return destination_; }
  // The path is still being worked out; the other readings are of the old one.
  bool path_pending() const;
  // Along the path from the agent to its end; 0 without a destination.
  float remaining_distance() const { return remaining_; }
  // On the mesh (the service has placed it).
  bool on_mesh() const { return crowd_index_ >= 0; }
  Vec3 velocity() const { return velocity_; }
  // The reachable end of the current path (the destination itself when reachable).
  Vec3 path_end() const { return path_end_; }
  bool path_partial() const { return partial_; }

 private:
  friend class Navigation;
  Navigation* service_ = nullptr;
  int crowd_index_ = -1;
  Vec3 written_{0.0f};  // where the service last put the object
  Vec3 from_{0.0f};     // it glides from here (where the last crowd update found it)
  Vec3 to_{0.0f};       // to here (where that update put it)
  bool has_destination_ = false;
  Vec3 destination_{0.0f};
  bool request_ = false;   // a destination not yet given to the crowd
  Vec3 requested_{0.0f};   // the destination last planned in full
  Vec3 dragged_{0.0f};     // the destination the path now leads to
  bool planning_ = false;  // the crowd is working on a full plan
  bool had_path_ = false;  // the crowd gave it a path after its last placing
  bool off_mesh_warned_ = false;
  float remaining_ = 0;
  Vec3 velocity_{0.0f};
  std::optional<float> heading_;
  // The yaw it last turned itself to, with its own and its parent's rotation then.
  bool turned_ = false;
  float turned_yaw_ = 0;
  Quat turned_local_{1, 0, 0, 0};
  Quat turned_parent_{1, 0, 0, 0};
  // The parent's world matrix and its inverse, last time the service placed it.
  bool parent_known_ = false;
  Mat4 parent_world_{1.0f};
  Mat4 parent_inverse_{1.0f};  // the yaw of that velocity, when it is fast enough to turn to
  Vec3 path_end_{0.0f};
  bool partial_ = false;
  bool stopped_ = false;
  bool resting_ = false;  // stopped, still and unpushed: needs no crowd update
};

}  // namespace wh
