#include "missions/runtime_instruction.hpp"

#include "platform/core/world.hpp"
#include "platform/tween/tweener.hpp"

namespace wh {

WH_REGISTER_COMPONENT(RuntimeInstruction)

namespace {

// The bytes of the UTF-8 character that starts at `i`; a stray byte counts alone.
size_t character_length(const std::string& s, size_t i) {
  const auto lead = static_cast<unsigned char>(s[i]);
  const size_t n = lead >= 0xf0 ? 4 : lead >= 0xe0 ? 3 : lead >= 0xc0 ? 2 : 1;
  size_t k = 1;
  while (k < n && i + k < s.size() && (static_cast<unsigned char>(s[i + k]) & 0xc0) == 0x80) ++k;
  return k;
}

}  // namespace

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
  for (size_t i = 0; i < letters.size();) {
    // One character at a time: the bytes of a multi-byte one go on together.
    const size_t n = character_length(letters, i);
    if (Text* t = messagetext.get()) t->text.append(letters, i, n);
    i += n;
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
