#pragma once
// The persistent sound manager: background music, button clicks and thunder.
// Menus and the level flow reach it through `Instance`; when a scene starts
// without one, they make it from the "SoundManager" template.
#include <string>
#include <vector>

#include "platform/audio/audio_listener.hpp"
#include "platform/audio/audio_source.hpp"
#include "platform/core/component.hpp"

namespace wh {

class SoundManager : public Component {
  WH_COMPONENT(SoundManager)
 public:
  static constexpr const char* TEMPLATE = "SoundManager";
  static constexpr const char* MUSIC_CHILD = "BGMusic";

  inline static SoundManager* Instance = nullptr;

  std::string BtnClickClip;
  std::string ThunderClip;
  Ref<AudioSource> srcBtnClick;
  Ref<AudioListener> Speaker;
  Ref<AudioSource> BGMusicSource;
  std::string BGMusicClip;
  bool UseDifferentSound = false;
  std::vector<std::string> ScenesMusics;
  Ref<AudioListener> MyListner;

  void describe(Fields& f) override;
  static void register_operations(Operations<SoundManager>& ops);
  void awake() override;
  void start() override;
  void on_destroy() override;

  void ClickSound();
  void ThunderSound();
  void PlayMyBGMusic();

  // The music source, also before start has looked it up: a scene that has
  // just made the sound manager sets its volume in the same frame.
  AudioSource* music_source();
  // Makes the sound manager from its template when the scene has none.
  static void EnsureExists(World& world);

 private:
  void play_on_click_source(const std::string& clip);
};

}  // namespace wh
