#pragma once
// A barrier pole: it lifts (a half-second turn to `UpPos`) while a "Player"
// collider is in the gate's trigger and drops to `DownPos` when the last
// one has left, so a truck whose trailer is still under it keeps it up.
// Each step inside keeps the pole going up, but a lift under way is left
// to finish: starting it again every step would keep it at its first frame.
#include "platform/core/component.hpp"

namespace wh {

class PoleGate : public Component {
  WH_COMPONENT(PoleGate)
 public:
  static constexpr float TURN_S = 0.5f;

  ObjRef Pole;
  Vec3 UpPos{0.0f};    // local Euler angles, degrees
  Vec3 DownPos{0.0f};  // local Euler angles, degrees

  void describe(Fields& f) override { f("Pole", Pole)("UpPos", UpPos)("DownPos", DownPos); }
  void on_trigger_enter(Collider& other) override;
  void on_trigger_stay(Collider& other) override;
  void on_trigger_exit(Collider& other) override;

  int players_inside() const { return inside_; }

 private:
  void turn_to(Vec3 euler, bool lifting);

  int inside_ = 0;
  bool lifting_ = false;
  uint32_t tween_ = 0;
};

}  // namespace wh
