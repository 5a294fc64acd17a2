#pragma once
// Keeps a vehicle or the walking player in play. While it stands on the ground
// it remembers where, every half second; once it has fallen below
// `fallHeight` (through a gap in the world) it is put back, standing, at a
// spot it was on a moment before it fell. A vehicle that lies on its roof or
// side without moving for `uprightDelay` seconds is set back on its wheels
// where it lies, keeping its heading; so is one whose trailer lies so.
// `followers` (a trailer) move with it, keeping the place they had beside it
// at start.
#include <array>
#include <vector>

#include "platform/core/component.hpp"

namespace wh {

class CharacterController;
class RigidBody;
class WheelCollider;

class Recovery : public Component {
  WH_COMPONENT(Recovery)
 public:
  static constexpr float SAMPLE_INTERVAL = 0.5f;  // seconds between remembered spots
  static constexpr int SAMPLES = 4;               // spots kept: about two seconds back

  float fallHeight = -5;    // world height below which the object has left the world
  float uprightDelay = 3;   // seconds on its roof or side, still, before it is righted
  float stillSpeed = 1;     // m/s: slower counts as not moving
  float liftHeight = 0.6f;  // metres above the spot where it is set down
  std::vector<ObjRef> followers;

  int recoveries = 0;  // times it was put back after a fall
  int rightings = 0;   // times it was set back on its wheels

  void describe(Fields& f) override;
  void start() override;
  void fixed_update() override;

 private:
  struct Spot {
    Vec3 position{0.0f};
    float heading = 0;  // degrees about the world's up axis
  };
  struct Follower {
    ObjRef object;
    Vec3 offset{0.0f};  // in the leader's frame at start
    Quat rotation{1, 0, 0, 0};
  };

  bool on_the_ground() const;
  bool upright() const;  // the vehicle and its followers stand on their wheels
  float current_speed() const;
  float heading() const;
  void remember(const Spot& spot);
  void put_back(Vec3 position, float heading_degrees);
  void stop(Object& o);

  RigidBody* body_ = nullptr;
  CharacterController* walker_ = nullptr;
  std::vector<WheelCollider*> wheels_;
  std::vector<Follower> follower_poses_;
  std::array<Spot, SAMPLES> spots_{};
  int spot_count_ = 0;
  int next_spot_ = 0;
  Spot start_spot_;
  float since_sample_ = 0;
  float lying_for_ = 0;
};

}  // namespace wh
