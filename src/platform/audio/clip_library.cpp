#include "platform/audio/clip_library.hpp"

#include <algorithm>

#include "platform/audio/clip_synth.hpp"

namespace wh {

const std::vector<std::string_view>& ClipLibrary::names() {
  static const std::vector<std::string_view> list = {"click",  "letter", "thunder",    "engine",
                                                     "turbo",  "music",  "music_menu", "dart",
                                                     "reload", "horn"};
  return list;
}

bool ClipLibrary::has(std::string_view name) {
  const auto& n = names();
  return std::find(n.begin(), n.end(), name) != n.end();
}

const ClipLibrary& ClipLibrary::instance() {
  static const ClipLibrary library;  // made once, thread-safe; read-only afterwards
  return library;
}

ClipLibrary::ClipLibrary() {
  AudioClip (*const makers[])() = {synth::click,  synth::letter, synth::thunder,    synth::engine,
                                   synth::turbo,  synth::music,  synth::music_menu, synth::dart,
                                   synth::reload, synth::horn};
  for (auto make : makers) clips_.push_back(std::make_unique<AudioClip>(make()));
}

const AudioClip* ClipLibrary::find(std::string_view name) const {
  for (const auto& c : clips_)
    if (c->name == name) return c.get();
  return nullptr;
}

}  // namespace wh
