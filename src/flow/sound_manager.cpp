/*
 * Plays the scene's music through a source on a child object, and the click and thunder sounds
 * through one source on its own object. awake publishes `Instance`, and start then looks up the
 * sources and begins the music.
 */
#include "flow/sound_manager.hpp"

#include "platform/audio/audio.hpp"
#include "platform/core/log.hpp"
#include "platform/core/world.hpp"

namespace wh {

WH_REGISTER_COMPONENT(SoundManager)

void SoundManager::describe(Fields& f) {
  f("BtnClickClip", BtnClickClip)("ThunderClip", ThunderClip)("srcBtnClick", srcBtnClick)(
      "Speaker", Speaker)("BGMusicSource", BGMusicSource)("BGMusicClip", BGMusicClip)(
      "UseDifferentSound", UseDifferentSound)("ScenesMusics", ScenesMusics)("MyListner", MyListner);
}

void SoundManager::register_operations(Operations<SoundManager>& ops) {
  ops.add("ClickSound", &SoundManager::ClickSound)
      .add("ThunderSound", &SoundManager::ThunderSound)
      .add("PlayMyBGMusic", &SoundManager::PlayMyBGMusic);
}

void SoundManager::awake() {
  Instance = this;
}

// Destroying a second manager must not clear the pointer to the one that replaced it in
// `Instance`.
void SoundManager::on_destroy() {
  if (Instance == this) Instance = nullptr;
}

void SoundManager::start() {
  srcBtnClick = get_component<AudioSource>();
  Speaker = get_component<AudioListener>();
  music_source();
  PlayMyBGMusic();
}

AudioSource* SoundManager::music_source() {
  // A source that is already assigned wins; the child is searched only while the reference is
  // empty.
  if (!BGMusicSource)
    if (Object* child = object().find_child(MUSIC_CHILD))
      BGMusicSource = child->get_component<AudioSource>();
  // The music volume setting is for this source; the effects one for the rest.
  world().system<Audio>().set_music_source(BGMusicSource.get());
  return BGMusicSource.get();
}

void SoundManager::PlayMyBGMusic() {
  AudioSource* music = music_source();
  if (!music) {
    Log::error("SoundManager: no music source on a child \"{}\"", MUSIC_CHILD);
    return;
  }
  if (UseDifferentSound) {
    // The build index picks the entry directly: with three entries, scene 2 takes the last and
    // scene 3 gets the warning.
    const int index = world().scene_index();
    // A scene outside the list keeps the source's own clip rather than reading past it.
    if (index >= 0 && size_t(index) < ScenesMusics.size())
      music->clip = ScenesMusics[size_t(index)];
    else
      Log::warning("SoundManager: no music for scene build index {}", index);
  } else {
    music->clip = BGMusicClip;
  }
  music->Play();
}

// Both sounds set the clip of the same source, so the later one replaces the earlier. An empty
// name leaves the source as it is.
void SoundManager::play_on_click_source(const std::string& clip) {
  if (clip.empty()) return;
  if (AudioSource* src = srcBtnClick.get()) {
    src->clip = clip;
    src->Play();
  }
}

void SoundManager::ClickSound() {
  play_on_click_source(BtnClickClip);
}

void SoundManager::ThunderSound() {
  play_on_click_source(ThunderClip);
}

// Relies on awake to fill `Instance`; once that has run, further calls make no second manager.
void SoundManager::EnsureExists(World& world) {
  if (!Instance) world.instantiate(TEMPLATE);
}

}  // namespace wh
