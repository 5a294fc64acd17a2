#pragma once
// The hunt hint of a level for the autopilot: the on-foot hunter, its gun,
// the animal to dart and a spot to shoot from. The autopilot only reads it
// (where the animal is, as a player sees it); the game never does.
#include "missions/gun_controller.hpp"
#include "platform/core/component.hpp"

namespace wh {

class AutopilotHunt : public Component {
  WH_COMPONENT(AutopilotHunt)
 public:
  ObjRef hunter;  // the object with the character motor
  Ref<GunController> gun;
  ObjRef animal;
  Vec3 firingPoint{0.0f};
  float arriveRadius = 1.5f;  // metres: the firing point counts as reached

  void describe(Fields& f) override {
    f.required("hunter", hunter)
        .required("gun", gun)
        .required("animal", animal)("firingPoint", firingPoint)("arriveRadius", arriveRadius);
  }
};

}  // namespace wh
