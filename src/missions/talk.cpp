/*
 * Shows one side of a conversation at a time, and lets TalkSkip hurry it by raising the world's
 * time scale. The host calls begin first and end last; skip counts only between them.
 */
#include "missions/talk.hpp"

#include "flow/game_manager.hpp"
#include "missions/mission_steps.hpp"
#include "platform/anim/animator.hpp"
#include "platform/core/log.hpp"
#include "platform/core/world.hpp"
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

void TalkSkip::begin(Component& host, const ObjRef& button) {
  playing_ = true;
  skipping_ = false;
  mission::set_active(button, true);
  if (GameManager* gm = GameManager::Instance) gm->conversation = &host;
}

void TalkSkip::skip(Component& host) {
  // Outside a conversation a skip would leave the clock fast with no end to restore it.
  if (!playing_) return;
  // Again after a pause, which set the clock back to normal speed.
  skipping_ = true;
  Log::info("conversation on '{}' skipped", host.object().path());
  host.world().clock().set_time_scale(TIME_SCALE);
}

void TalkSkip::end(Component& host, const ObjRef& button) {
  // An unskipped talk leaves the time scale alone.
  if (skipping_) host.world().clock().set_time_scale(1);
  playing_ = skipping_ = false;
  mission::set_active(button, false);
  // Cleared only while it still names this host, so another conversation's claim survives.
  if (GameManager* gm = GameManager::Instance; gm && gm->conversation.get() == &host)
    gm->conversation = {};
}

}  // namespace wh
