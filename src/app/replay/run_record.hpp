#pragma once
// Recording a run's input to a record file, and playing a record back in
// place of the devices and the autopilot.
#include <filesystem>
#include <string>

#include "app/replay/input_record.hpp"

namespace wh {

class World;

class RunRecorder {
 public:
  // Turns the world's input recording on and writes the header, with the
  // store as it is now: start before the first scene loads.
  bool start(World& world, const std::filesystem::path& file, RecordHeader header,
             std::string* error);
  // After each frame: its time and the events its start latched. Past
  // `max_bytes` the record ends early (still whole: it replays that far).
  void after_frame(long index, float dt);
  // The end line, with the state hash after the last frame recorded.
  bool finish(long frames);
  bool recording() const { return writer_.is_open(); }
  void set_max_bytes(long bytes) { max_bytes_ = bytes; }

 private:
  World* world_ = nullptr;
  RecordWriter writer_;
  long max_bytes_ = 0;  // 0: no bound
};

class RunReplayer {
 public:
  // Reads the record and checks it was made on this content.
  bool load(const std::filesystem::path& file, const std::filesystem::path& content_dir,
            std::string* error);
  const RecordHeader& header() const { return record_.header; }
  long frames() const { return long(record_.frames.size()); }
  uint64_t recorded_state() const { return record_.end_state; }
  // Live input off; the store replaced by the record's (before the first scene loads).
  void begin(World& world);
  // Before frame `index`: hands its events to the input and returns its time.
  float before_frame(long index);

 private:
  World* world_ = nullptr;
  InputRecord record_;
  Vec2 screen_{0};
};

}  // namespace wh
