#pragma once
// The opening conversation of level 1: the officer and the principal talk
// line by line on a fixed timetable, the screen gates close, the cutscene
// set gives way to the player's car, and the player gets the controls with
// the countdown running. Skip (its button, Escape or Return) plays it fast
// to the hand-over.
#include <string>

#include "missions/talk.hpp"
#include "platform/core/component.hpp"
#include "platform/core/sequence.hpp"

namespace wh {

class Animator;
class Text;

class StartCutscene : public Component {
  WH_COMPONENT(StartCutscene)
 public:
  ObjRef Scene;
  Ref<Animator> PrincipalAnim;
  Ref<Animator> OfficerAnim;
  ObjRef PrincipalCanv;
  ObjRef OfficerCanv;
  Ref<Text> PrincipalText;
  Ref<Text> OfficerText;
  ObjRef Car;
  ObjRef CarCam;
  ObjRef Arrows;
  ObjRef SkipButton;  // shown while the conversation plays
  // Typed on the instruction line at the hand-over: the goal of the drive.
  std::string Instruction;
  static constexpr float INSTRUCTION_SECONDS = 10;

  void describe(Fields& f) override;
  static void register_operations(Operations<StartCutscene>& ops);
  void start() override;

  // Starts the conversation.
  void startConversation();
  void principalspeak(std::string message);
  void officerspeak(std::string message);
  void Skip();
  bool skipping() const { return skip_.skipping(); }

 private:
  Sequence conversation();
  TalkSkip skip_;
};

}  // namespace wh
