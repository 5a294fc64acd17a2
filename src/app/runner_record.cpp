// The runner's side of input records: --record writes one, --replay plays one.
#include <cstdio>

#include "app/replay/run_record.hpp"
#include "app/runner.hpp"
#include "platform/core/world.hpp"

namespace wh {

bool Runner::load_replay() {
  replayer_ = std::make_unique<RunReplayer>();
  std::string error;
  if (!replayer_->load(options_.replay, options_.content_dir, &error)) {
    std::fprintf(stderr, "wildhaul: cannot replay %s: %s\n", options_.replay.c_str(),
                 error.c_str());
    return false;
  }
  // The run starts where the recorded one did, with its seed.
  const RecordHeader& h = replayer_->header();
  options_.seed = h.seed;
  const std::string& start = h.start;
  int n = 0;
  if (std::sscanf(start.c_str(), "level %d", &n) == 1)
    options_.level = n;
  else if (std::sscanf(start.c_str(), "tour %d", &n) == 1)
    options_.tour = n;
  else if (start.rfind("scene ", 0) == 0)
    options_.scene = start.substr(6);
  return true;
}

bool Runner::start_recording() {
  if (replayer_) replayer_->begin(*world_);
  if (options_.record.empty()) return true;
  RecordHeader header;
  header.content = content_hash(options_.content_dir);
  header.seed = options_.seed;
  if (options_.level)
    header.start = "level " + std::to_string(*options_.level);
  else if (options_.tour)
    header.start = "tour " + std::to_string(*options_.tour);
  else if (!options_.scene.empty())
    header.start = "scene " + options_.scene;
  recorder_ = std::make_unique<RunRecorder>();
  std::string error;
  if (!recorder_->start(*world_, options_.record, header, &error)) {
    std::fprintf(stderr, "wildhaul: %s\n", error.c_str());
    return false;
  }
  return true;
}

int Runner::end_record_and_replay() {
  int code = 0;
  if (recorder_ && !recorder_->finish(frames_)) {
    std::fprintf(stderr, "wildhaul: the record %s could not be written whole\n",
                 options_.record.c_str());
    code = 1;
  }
  if (replayer_ && frames_ == replayer_->frames()) {
    const uint64_t state = world_->state_hash();
    if (state == replayer_->recorded_state()) {
      std::printf("replay: %ld frames, the state matches the record\n", frames_);
    } else {
      std::printf("replay: %ld frames, the state differs from the record's %016llx\n", frames_,
                  static_cast<unsigned long long>(replayer_->recorded_state()));
      code = 1;
    }
  }
  return code;
}

}  // namespace wh
