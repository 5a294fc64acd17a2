/*
 * Connects record files to a live world. The recorder copies the window size and store into the
 * header, then passes on each frame's latched events until finish() adds the world's hash. The
 * replayer goes load, begin, then before_frame for each frame, feeding the same data back.
 */
#include "app/replay/run_record.hpp"

#include <fmt/format.h>

#include "platform/core/log.hpp"
#include "platform/core/world.hpp"
#include "platform/input/input.hpp"
#include "platform/render/renderer.hpp"
#include "platform/store/store_system.hpp"

namespace wh {

bool RunRecorder::start(World& world, const std::filesystem::path& file, RecordHeader header,
                        std::string* error) {
  world_ = &world;
  // The caller's screen size is overwritten.
  header.screen = world.system<Renderer>().window_size();
  for (const auto& [key, value] : world.system<StoreSystem>().store().values())
    header.store.emplace_back(key, value);
  if (!writer_.open(file, header, error)) return false;
  // Only once the file is open, so a failed start leaves input recording as it was.
  world.system<Input>().set_recording(true);
  return true;
}

void RunRecorder::after_frame(long index, float dt) {
  if (!writer_.is_open()) return;
  writer_.frame(index, dt, world_->system<Renderer>().window_size(),
                world_->system<Input>().latched_events());
  // Checked after writing, so the file passes the bound by part of a frame and the end line.
  if (max_bytes_ > 0 && writer_.bytes() >= max_bytes_) {
    Log::warning("record: {} bytes reached, the record ends at frame {}", max_bytes_, index + 1);
    finish(index + 1);
  }
}

// Call it before the world moves past the last recorded frame, as the hash is taken now. True when
// nothing is open, so a call after an early end does no harm.
bool RunRecorder::finish(long frames) {
  if (!writer_.is_open()) return true;
  world_->system<Input>().set_recording(false);
  return writer_.finish(frames, world_->state_hash());
}

bool RunReplayer::load(const std::filesystem::path& file, const std::filesystem::path& content_dir,
                       std::string* error) {
  if (!InputRecord::read(file, record_, error)) return false;
  const uint64_t here = content_hash(content_dir);
  if (record_.header.content != here) {
    *error = fmt::format("it was recorded on other content (content {:016x}, here {:016x})",
                         record_.header.content, here);
    return false;
  }
  return true;
}

void RunReplayer::begin(World& world) {
  world_ = &world;
  world.system<Input>().set_replaying(true);
  // The store as the recorded run found it: progress and settings steer the game.
  Store& store = world.system<StoreSystem>().store();
  // Keys the record lacks must be absent, not left at local values.
  store.delete_all();
  for (const auto& [key, value] : record_.header.store) store.set(key, value);
}

// Needs begin() first and an index below frames().
float RunReplayer::before_frame(long index) {
  const RecordFrame& f = record_.frames[size_t(index)];
  Renderer& renderer = world_->system<Renderer>();
  // `screen_` starts at 0, so the first frame sets the size.
  if (f.screen != screen_ && renderer.mode() == DisplayMode::None) {
    // Without a display the renderer's size is the screen the UI lays out on.
    DisplayOptions size;
    size.width = int(f.screen.x);
    size.height = int(f.screen.y);
    renderer.open(size);
  }
  screen_ = f.screen;
  world_->system<Input>().replay_next_frame(f.events);
  return f.dt;
}

}  // namespace wh
