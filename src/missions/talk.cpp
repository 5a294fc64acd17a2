#include "missions/talk.hpp"

#include "missions/mission_steps.hpp"
#include "platform/anim/animator.hpp"
#include "platform/ui/text.hpp"

namespace wh {
namespace {

void pose(const Ref<Animator>& a, bool talking) {
  if (Animator* anim = a.get()) {
    anim->set_bool("Talk", talking);
    anim->set_bool("Idle", !talking);
  }
}

}  // namespace

void speak(const Speaker& talker, const Speaker& listener, const std::string& message) {
  mission::set_active(talker.canvas, true);
  mission::set_active(listener.canvas, false);
  if (Text* t = talker.text.get()) t->text = message;
  pose(talker.animator, true);
  pose(listener.animator, false);
}

}  // namespace wh
