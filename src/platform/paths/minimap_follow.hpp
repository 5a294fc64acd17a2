#pragma once
// The minimap's top-down camera (or its rig): it stays above its follow
// target, keeping its own height, and with `follow_heading` turns with the
// target's heading so that the map shows "ahead" as up: the rotation the
// scene gives the camera is its view for a target heading along +z.
//
//   {"type": "MinimapFollow", "target": "Car", "follow_heading": false}
//
// Missions retarget it as the player changes vehicles (set_target). With
// `follow_tag` it finds its target itself: whenever the target is gone,
// inactive, lacks the tag or is an empty placeholder, it takes the last active
// object in scene order that carries the tag and has a component (what the
// player drives or walks with, tagged "Player"). It moves late
// in the frame, after everything that moves its target.
#include <string>

#include "platform/core/component.hpp"

namespace wh {

class MinimapFollow : public Component {
  WH_COMPONENT(MinimapFollow)
 public:
  ObjRef target;
  bool follow_heading = false;
  std::string follow_tag;  // "" follows `target` only

  void describe(Fields& f) override {
    f("target", target)("follow_heading", follow_heading)("follow_tag", follow_tag);
  }
  void late_update() override;

  // The object the minimap follows from now on (null: stay where it is).
  void set_target(Object* o);
  Object* get_target() const { return target.get(); }

 private:
  void follow(const Object& t);
  void find_tagged_target();

  Quat tilt_{1.0f, 0.0f, 0.0f, 0.0f};  // the scene's rotation of the camera
  bool have_tilt_ = false;
};

}  // namespace wh
