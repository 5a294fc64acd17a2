// The runner's side of input records: --record writes one, --replay plays one.
#include <fmt/format.h>

#include <cstdio>
#include <filesystem>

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

namespace {

namespace fs = std::filesystem;

// A windowed run keeps its record in the data directory, so that a player can
// send the run that shows a fault: the last KEPT_RUNS runs, each bounded.
constexpr int KEPT_RUNS = 3;
constexpr long RUN_RECORD_BYTES = 8L << 20;  // about 100 minutes of play

fs::path kept_record(const fs::path& dir, int age) {
  return dir / (age == 0 ? std::string("last-run.rec") : fmt::format("last-run.{}.rec", age));
}

// Makes room for a new last run: each kept record moves one age on, the oldest goes.
fs::path rotate_kept_records(const fs::path& data_dir) {
  const fs::path dir = data_dir / "records";
  std::error_code ec;
  fs::create_directories(dir, ec);
  fs::remove(kept_record(dir, KEPT_RUNS - 1), ec);
  for (int age = KEPT_RUNS - 2; age >= 0; --age)
    if (fs::exists(kept_record(dir, age), ec))
      fs::rename(kept_record(dir, age), kept_record(dir, age + 1), ec);
  return kept_record(dir, 0);
}

}  // namespace

bool Runner::start_recording() {
  if (replayer_) replayer_->begin(*world_);
  long max_bytes = 0;
  if (options_.record.empty() && !options_.headless) {
    options_.record = rotate_kept_records(options_.data_dir);
    max_bytes = RUN_RECORD_BYTES;
  }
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
  recorder_->set_max_bytes(max_bytes);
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
