#pragma once
// The input record of a run: a small line-based text file with the seed,
// where the run started, the content it ran on, and every frame's input
// events (see input_event.hpp), ending with the frame count and the hash of
// the world's state after the last frame.
//
//   wildhaul-record 1
//   content 5e1f0c2a9d3b7781       hash of the content folder
//   seed 7
//   start level 1                  "first", "scene NAME", "level N" or "tour T"
//   screen 1280 720                window size in pixels
//   frame_s 0.0166666675           the frame time of frames without a dt line
//   store 2 levelUnlock            the store as the run found it, a line a key
//   events
//   120 mouse 0 1 640 360          frame, event, its values (names last)
//   121 dt 0.0171
//   121 sa -1 Horizontal
//   5400 end 0123456789abcdef      frame count and state hash
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

#include "platform/core/math.hpp"
#include "platform/input/input_event.hpp"

namespace wh {

struct RecordHeader {
  static constexpr int VERSION = 1;
  uint64_t content = 0;
  uint64_t seed = 1;
  std::string start = "first";
  Vec2 screen{1280, 720};
  float frame_seconds = 1.0f / 60.0f;
  std::vector<std::pair<std::string, int>> store;
};

struct RecordFrame {
  float dt = 0;
  Vec2 screen{0};
  std::vector<InputEvent> events;
};

struct InputRecord {
  RecordHeader header;
  std::vector<RecordFrame> frames;
  uint64_t end_state = 0;

  // False with the one reason in `error` for a file that is not a whole
  // record of this version.
  static bool read(const std::filesystem::path& file, InputRecord& out, std::string* error);
};

// Writes a record as the run goes; the end line makes it whole.
class RecordWriter {
 public:
  RecordWriter() = default;
  ~RecordWriter();
  RecordWriter(const RecordWriter&) = delete;
  RecordWriter& operator=(const RecordWriter&) = delete;

  bool open(const std::filesystem::path& file, const RecordHeader& header, std::string* error);
  // One frame: its time, window size and the events its start latched.
  void frame(long index, float dt, Vec2 screen, const std::vector<InputEvent>& events);
  // Writes the end line and closes; false if the file could not be written.
  bool finish(long frames, uint64_t state);
  bool is_open() const { return file_ != nullptr; }
  long bytes() const { return bytes_; }

 private:
  void line(const std::string& text);

  std::FILE* file_ = nullptr;
  RecordHeader header_;
  Vec2 screen_{0};
  long bytes_ = 0;
  bool failed_ = false;
};

// FNV-1a over every file below `dir` (relative paths and bytes, in name
// order): a record made on other content does not replay.
uint64_t content_hash(const std::filesystem::path& dir);

}  // namespace wh
