#pragma once
// The village parking of level 3: the drive ends and either the level
// completes a second later, or a scripted scene plays first (the vehicle
// knocks a villager down, an animal runs off along its path, the camera
// glides to a new view). The countdown stops at entry. Fires once.
#include "platform/core/component.hpp"
#include "platform/core/sequence.hpp"

namespace wh {

class Animator;

class Level3Parking : public Component {
  WH_COMPONENT(Level3Parking)
 public:
  static constexpr float COMPLETE_DELAY = 1;
  static constexpr float CAMERA_GLIDE_SECONDS = 1;

  ObjRef CurVehicle;
  ObjRef VehicleCam;
  ObjRef AnimVehicle;
  ObjRef AnimCam;
  Ref<Animator> HitPerson;
  Ref<Animator> Animal;
  Vec3 newPos{0.0f};
  Vec3 newRot{0.0f};
  bool LevelCOmpleteOnParking = false;

  void describe(Fields& f) override;
  static void register_operations(Operations<Level3Parking>& ops) {
    ops.add("NextTask", &Level3Parking::NextTask)
        .add("MakeLevelCOmplete", &Level3Parking::MakeLevelCOmplete);
  }
  void on_trigger_enter(Collider& other) override;

  // Starts the scripted scene.
  void NextTask();
  void MakeLevelCOmplete();

 private:
  Sequence scene();
  void animal_runs();
  bool disarmed_ = false;
};

}  // namespace wh
