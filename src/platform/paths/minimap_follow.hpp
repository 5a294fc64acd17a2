#pragma once
// The minimap's top-down camera (or its rig): it stays above its follow
// target, keeping its own height, and with `follow_heading` turns with the
// target's heading so that the map shows "ahead" as up: the rotation the
// scene gives the camera is its view for a target heading along +z.
//
//   {"type": "MinimapFollow", "target": "Car", "follow_heading": false}
//
// Missions retarget it as the player changes vehicles (set_target). With
// `follow_tag` it also finds its target itself among the objects that carry
// the tag and have a component (an empty placeholder does not count): one
// that becomes active takes over (the player got into a vehicle or out on
// foot), and when the target is gone or inactive the last active one in
// scene order does. It moves late in the frame, after everything that moves
// its target.
#include <string>
#include <vector>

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
  void collect_tagged();

  struct Candidate {
    ObjRef object;
    bool was_active = false;
  };
  std::vector<Candidate> tagged_;  // objects with the tag and a component, in scene order
  uint64_t tagged_layout_ = 0;
  bool have_tagged_ = false;

  Quat tilt_{1.0f, 0.0f, 0.0f, 0.0f};  // the scene's rotation of the camera
  bool have_tilt_ = false;
};

}  // namespace wh
