#pragma once
// The minimap's top-down camera (or its rig): it stays above its follow
// target, keeping its own height, and with `follow_heading` turns with the
// target's heading so that the map shows "ahead" as up: the rotation the
// scene gives the camera is its view for a target heading along +z.
//
//   {"type": "MinimapFollow", "target": "Car", "follow_heading": false}
//
// Missions retarget it as the player changes vehicles (set_target). It
// moves late in the frame, after everything that moves its target.
#include "platform/core/component.hpp"

namespace wh {

class MinimapFollow : public Component {
  WH_COMPONENT(MinimapFollow)
 public:
  ObjRef target;
  bool follow_heading = false;

  void describe(Fields& f) override { f("target", target)("follow_heading", follow_heading); }
  void late_update() override;

  // The object the minimap follows from now on (null: stay where it is).
  void set_target(Object* o);
  Object* get_target() const { return target.get(); }

 private:
  void follow(const Object& t);

  Quat tilt_{1.0f, 0.0f, 0.0f, 0.0f};  // the scene's rotation of the camera
  bool have_tilt_ = false;
};

}  // namespace wh
