#pragma once
// The two-person talk of the cutscenes: the speaker's panel shows the line
// and the speaker's figure talks while the listener's panel is hidden and
// the listener idles. A conversation can be skipped: it then plays fast to
// its hand-over, every step still in order.
#include <string>

#include "platform/core/handle.hpp"

namespace wh {

class Animator;
class Component;
class Text;

struct Speaker {
  const ObjRef& canvas;
  const Ref<Text>& text;
  const Ref<Animator>& animator;
};

void speak(const Speaker& talker, const Speaker& listener, const std::string& message);

// The skip of one conversation: while it plays, its Skip button shows and the
// flow manager sends it the back key; a skip runs the game clock
// TIME_SCALE times faster until the conversation ends.
class TalkSkip {
 public:
  static constexpr float TIME_SCALE = 20;

  void begin(Component& host, const ObjRef& button);
  void skip(Component& host);
  // The hand-over: normal speed again, the button hidden.
  void end(Component& host, const ObjRef& button);
  bool playing() const { return playing_; }
  bool skipping() const { return skipping_; }

 private:
  bool playing_ = false;
  bool skipping_ = false;
};

}  // namespace wh
