#pragma once
// Keeps a seated driver's hands on the steering wheel. Each frame the car's
// steering becomes a wheel angle; the two hand targets turn with the rim
// from their start poses, hop toward other grip points when the wheel is
// turned far (the hand lets go: "rightOpen" / "leftOpen"), and the
// animator's IK pass pins the hands and elbows to the targets and hints.
#include "platform/anim/animator.hpp"
#include "platform/anim/animator_ik_receiver.hpp"
#include "platform/core/component.hpp"

namespace wh {

class hands : public Component, public AnimatorIkReceiver {
  WH_COMPONENT(hands)
 public:
  static constexpr int RIGHT_OPEN = Animator::string_to_hash("rightOpen");
  static constexpr int LEFT_OPEN = Animator::string_to_hash("leftOpen");

  Ref<Animator> anim;
  float ikWeightLeft1 = 1;
  float ikWeightRight1 = 1;
  ObjRef leftIkTarget;
  ObjRef leftIkTarget2;  // grip below -60 degrees
  ObjRef leftIkTarget3;
  ObjRef leftIkTarget4;
  ObjRef leftIkTarget5;  // grip above 150 degrees
  ObjRef rightIkTarget;
  ObjRef rightIkTarget2;  // grip above 60 degrees
  ObjRef rightIkTarget3;
  ObjRef rightIkTarget4;  // grip below -110 degrees
  ObjRef rightIkTarget5;
  ObjRef hintLeft;
  ObjRef hintRight;
  float steerangle = 0;
  float rightHandAngle = 0;
  float leftHandAngle = 0;
  Quat rightHandDefaulRot{1, 0, 0, 0};
  Vec3 rightHandDefaultPos{0.0f};
  Quat leftHandDefaulRot{1, 0, 0, 0};
  Vec3 leftHandDefaultPos{0.0f};
  Quat rightHandDefaulRot3{1, 0, 0, 0};
  Vec3 rightHandDefaultPos3{0.0f};
  Quat leftHandDefaulRot3{1, 0, 0, 0};
  Vec3 leftHandDefaultPos3{0.0f};
  Quat rightHandDefaulRot5{1, 0, 0, 0};
  Vec3 rightHandDefaultPos5{0.0f};
  Quat leftHandDefaulRot5{1, 0, 0, 0};
  Vec3 leftHandDefaultPos5{0.0f};

  void describe(Fields& f) override;
  void start() override;
  void update() override;
  void on_animator_ik(int layer) override;

 private:
  void pose_right_hand(float s);
  void pose_left_hand(float s);
  void set_open(int hash, bool open);
};

}  // namespace wh
