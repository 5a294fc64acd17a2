#pragma once
// The game's sound clips, synthesised by our own code, each the first time any
// part of the program asks for it, then shared read-only by the game and the
// audio thread for the rest of the process.
//
//   "click"       button click               "letter"   typing tick of one letter
//   "thunder"     a thunder crack and roll   "engine"   engine drone (loops)
//   "turbo"       turbo whine (loops)        "music"    gameplay music (loops)
//   "music_menu"  menu music (loops)         "dart"     tranquilliser dart shot
//   "reload"      magazine reload            "horn"     car horn
#include <future>
#include <memory>
#include <mutex>
#include <string_view>
#include <vector>

#include "platform/audio/audio_clip.hpp"

namespace wh {

class ClipLibrary {
 public:
  static const ClipLibrary& instance();
  // Whether a clip of that name exists (cheap: synthesises nothing).
  static bool has(std::string_view name);
  static const std::vector<std::string_view>& names();

  // Null for an unknown name; synthesises the clip on its first use.
  const AudioClip* find(std::string_view name) const;
  // Synthesises the clip on a worker thread now, so that its first use (the gameplay
  // music, as the first frame starts it) finds it made, or waits only for the rest.
  void prepare(std::string_view name) const;

  ~ClipLibrary();

 private:
  struct Slot {
    std::once_flag made;
    std::unique_ptr<AudioClip> clip;
  };
  ClipLibrary();
  std::unique_ptr<Slot[]> clips_;  // by the index of names()
  mutable std::mutex preparing_mutex_;
  mutable std::vector<std::future<void>> preparing_;
};

}  // namespace wh
