#pragma once
// The zoo car park of level 1: the player's car rolls in, the view cuts to
// the car park where a scripted car parks, then to the officer and the
// principal, who talk, and the level completes. The trigger stays armed and
// leaves the car free to roll: it only loses its drive controller and is
// put away a second after it arrived.
#include <string>

#include "missions/talk.hpp"
#include "platform/core/component.hpp"
#include "platform/core/sequence.hpp"

namespace wh {

class Animator;
class Text;

class Level1Parking : public Component {
  WH_COMPONENT(Level1Parking)
 public:
  ObjRef Car;
  ObjRef CarCam;
  ObjRef ParkingCam;
  ObjRef ZooCam;
  ObjRef ParkingCar;
  Ref<Animator> PrincipalAnim;
  Ref<Animator> OfficerAnim;
  ObjRef PrincipalCanv;
  ObjRef OfficerCanv;
  Ref<Text> PrincipalText;
  Ref<Text> OfficerText;
  ObjRef SkipButton;  // shown while the arrival plays

  void describe(Fields& f) override;
  static void register_operations(Operations<Level1Parking>& ops);
  void on_trigger_enter(Collider& other) override;

  // Starts the arrival sequence.
  void NextScene();
  void principalspeak(std::string message);
  void officerspeak(std::string message);
  // Plays the arrival fast to the completion of the level.
  void Skip();

 private:
  Sequence arrival();
  TalkSkip skip_;
};

}  // namespace wh
