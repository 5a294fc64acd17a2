#pragma once
// The two-person talk of the cutscenes: the speaker's panel shows the line
// and the speaker's figure talks while the listener's panel is hidden and
// the listener idles.
#include <string>

#include "platform/core/handle.hpp"

namespace wh {

class Animator;
class Text;

struct Speaker {
  const ObjRef& canvas;
  const Ref<Text>& text;
  const Ref<Animator>& animator;
};

void speak(const Speaker& talker, const Speaker& listener, const std::string& message);

}  // namespace wh
