/*
 * Plays a two-person conversation as one sequence and then hands the drive to the player. The
 * lines go through officerspeak and principalspeak, which pass the same two sets of panel, text
 * and figure to speak with the roles swapped. Skip only speeds up the clock through skip_, so
 * conversation still passes through its steps and reaches the hand-over.
 */
#include "missions/start_cutscene.hpp"

#include "flow/fader.hpp"
#include "flow/game_manager.hpp"
#include "flow/timer.hpp"
#include "missions/mission_steps.hpp"
#include "missions/talk.hpp"
#include "platform/anim/animator.hpp"
#include "platform/ui/text.hpp"

namespace wh {

void StartCutscene::describe(Fields& f) {
  f("Scene", Scene)("PrincipalAnim", PrincipalAnim)("OfficerAnim", OfficerAnim)(
      "PrincipalCanv", PrincipalCanv)("OfficerCanv", OfficerCanv)("PrincipalText", PrincipalText)(
      "OfficerText", OfficerText)("Car", Car)("CarCam", CarCam)("Arrows", Arrows)(
      "SkipButton", SkipButton)("Instruction", Instruction);
}

void StartCutscene::register_operations(Operations<StartCutscene>& ops) {
  ops.add("startConversation", &StartCutscene::startConversation)
      .add("principalspeak", &StartCutscene::principalspeak)
      .add("officerspeak", &StartCutscene::officerspeak)
      .add("Skip", &StartCutscene::Skip);
}

void StartCutscene::start() {
  startConversation();
}

void StartCutscene::startConversation() {
  start_sequence(conversation());
}

void StartCutscene::Skip() {
  skip_.skip(*this);
}

Sequence StartCutscene::conversation() {
  // Comes before the first wait so that a skip already works during it. Unskipped, the waits add
  // up to 37 s when the gates start to close, 38 s at the swap to the car and 40 s at the
  // hand-over.
  skip_.begin(*this, SkipButton);
  co_await wait(1);
  officerspeak("Hi Mr George! Why you call me to come quickly?");
  co_await wait(5);
  principalspeak("Hi Catherine! thanks for coming we need your help.");
  co_await wait(5);
  officerspeak("Sure, Tell me your problem ?");
  co_await wait(5);
  principalspeak(
      "We have built a zoo for children in city and we want you to fill it with animals.");
  co_await wait(8);
  officerspeak("That's great, we have to visit the zoo place first.");
  co_await wait(5);
  principalspeak("Yes why not, let's go and visit the place first.");
  co_await wait(5);
  officerspeak("Ok let's go.");
  co_await wait(3);
  if (Fader* f = mission::fader()) f->Fade(1, 1, 1, transition::gates);
  co_await wait(1);
  // The gates take a second to close, so the set is exchanged while they hide it.
  mission::set_active(Scene, false);
  mission::set_active(Car, true);
  mission::set_active(CarCam, true);
  co_await wait(2);
  // Ends the skip before the countdown starts, which would otherwise begin at 20 times speed.
  skip_.end(*this, SkipButton);
  if (GameManager* gm = mission::game_manager()) gm->ShowCarControls();
  mission::set_active(Arrows, true);
  if (Timer* t = mission::countdown()) t->StartTimer();
  if (!Instruction.empty()) mission::print_instruction(Instruction, INSTRUCTION_SECONDS);
}

void StartCutscene::principalspeak(std::string message) {
  speak({PrincipalCanv, PrincipalText, PrincipalAnim}, {OfficerCanv, OfficerText, OfficerAnim},
        message);
}

void StartCutscene::officerspeak(std::string message) {
  speak({OfficerCanv, OfficerText, OfficerAnim}, {PrincipalCanv, PrincipalText, PrincipalAnim},
        message);
}

WH_REGISTER_COMPONENT(StartCutscene)

}  // namespace wh
