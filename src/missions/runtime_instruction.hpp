#pragma once
// The mission instruction line: the panel slides into view, the text types
// character by character (a letter such as 'é' whole, never half), and after the caller's time it
// is cleared and slides away.
#include <string>

#include "platform/audio/audio_source.hpp"
#include "platform/core/component.hpp"
#include "platform/core/sequence.hpp"
#include "platform/ui/text.hpp"

namespace wh {

class RuntimeInstruction : public Component {
  WH_COMPONENT(RuntimeInstruction)
 public:
  static constexpr float SHOWN_Y = 0.0f;
  static constexpr float HIDDEN_Y = 255.0f;

  float letterPause = 0.2f;
  std::string sound;
  Ref<AudioSource> audio;
  std::string message;
  Ref<Text> messagetext;
  inline static RuntimeInstruction* Instance = nullptr;

  void describe(Fields& f) override;
  static void register_operations(Operations<RuntimeInstruction>& ops) {
    ops.add("Reset", &RuntimeInstruction::Reset);
  }
  void awake() override;
  void on_destroy() override;

  void PrintInstruction(std::string Inst, float ResetTime);
  void Reset();

 private:
  Sequence TypeText();
  void set_text(const std::string& s);
};

}  // namespace wh
