#include "missions/runtime_instruction.hpp"

#include "platform/core/world.hpp"
#include "platform/tween/tweener.hpp"

namespace wh {

WH_REGISTER_COMPONENT(RuntimeInstruction)

void RuntimeInstruction::describe(Fields& f) {
  f("letterPause", letterPause)("sound", sound)("audio", audio)("message", message)
      .required("messagetext", messagetext);
}

void RuntimeInstruction::awake() {
  Instance = this;
  set_text("");
  if (AudioSource* own = object().get_component<AudioSource>()) audio = own;
}

void RuntimeInstruction::on_destroy() {
  if (Instance == this) Instance = nullptr;
}

void RuntimeInstruction::set_text(const std::string& s) {
  if (Text* t = messagetext.get()) t->text = s;
}

void RuntimeInstruction::PrintInstruction(std::string Inst, float ResetTime) {
  set_text("");
  Ref<RuntimeInstruction> self(this);
  tween::move_local_y(object(), SHOWN_Y, 1.0f)
      .on_complete([self, Inst = std::move(Inst), ResetTime] {
        RuntimeInstruction* r = self.get();
        if (!r) return;
        r->message = Inst;
        r->start_sequence(r->TypeText());
        r->invoke("Reset", ResetTime);
      });
}

Sequence RuntimeInstruction::TypeText() {
  const std::string letters = message;
  // The whole line's room at once: typing then allocates nothing per letter.
  if (Text* t = messagetext.get()) t->text.reserve(t->text.size() + letters.size());
  for (char letter : letters) {
    if (Text* t = messagetext.get()) t->text.push_back(letter);
    if (!sound.empty())
      if (AudioSource* a = audio.get()) a->PlayOneShot(sound);
    co_await next_frame();
    co_await wait(letterPause);
  }
}

void RuntimeInstruction::Reset() {
  stop_sequences();
  set_text("");
  tween::move_local_y(object(), HIDDEN_Y, 1.0f);
}

}  // namespace wh
