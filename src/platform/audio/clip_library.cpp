/*
 * Maps clip names to clips made on demand. The position of a name in names() picks both its slot
 * and its maker. find() synthesises on first use; prepare() runs the same find() on a worker, and
 * the destructor waits for those workers because they use this object's slots.
 */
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

ClipLibrary::ClipLibrary() : clips_(std::make_unique<Slot[]>(names().size())) {}

ClipLibrary::~ClipLibrary() {
  std::lock_guard lock(preparing_mutex_);
  for (auto& f : preparing_) f.wait();
}

void ClipLibrary::prepare(std::string_view name) const {
  const auto& n = names();
  const auto it = std::find(n.begin(), n.end(), name);
  if (it == n.end()) return;
  const std::string_view own = *it;  // the caller's text may not last as long as the worker
  std::lock_guard lock(preparing_mutex_);
  // The future is kept because dropping one from std::async would block here until the work was
  // done.
  preparing_.push_back(std::async(std::launch::async, [this, own] { find(own); }));
}

const AudioClip* ClipLibrary::find(std::string_view name) const {
  // Has to follow the order of names(): "thunder" is index 2 in both.
  static AudioClip (*const makers[])() = {
      synth::click, synth::letter,     synth::thunder, synth::engine, synth::turbo,
      synth::music, synth::music_menu, synth::dart,    synth::reload, synth::horn};
  const auto& n = names();
  const auto it = std::find(n.begin(), n.end(), name);
  if (it == n.end()) return nullptr;
  const size_t i = size_t(it - n.begin());
  Slot& slot = clips_[i];
  // Concurrent callers wait for the first to finish; if the maker throws, the slot stays unmade
  // and the next caller tries again.
  std::call_once(slot.made, [&] { slot.clip = std::make_unique<AudioClip>(makers[i]()); });
  return slot.clip.get();
}

}  // namespace wh
