/*
 * Carries one run from its options to the process exit code. run() goes through fixed stages:
 * replay, world, prefetch, content check, display, recording and first scene, each preparing state
 * that later ones read, and a stage that fails ends the run with 1. run_frames() then steps the
 * world with a frame time that is replayed, fixed or measured, and after_frame() and pace_frame()
 * do the bookkeeping and the waiting between steps. The frame count, the load time and the
 * drawing_ flag gathered on the way feed the record, the screenshot and the printed figures at the
 * end.
 */
#include "app/runner.hpp"

#include <sys/resource.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <thread>

#include "app/autopilot/autopilot.hpp"
#include "app/content_check.hpp"
#include "app/replay/run_record.hpp"
#include "flow/control_bindings.hpp"
#include "flow/level_content.hpp"
#include "flow/preferences.hpp"
#include "flow/settings.hpp"
#include "flow/window_pause.hpp"
#include "missions/mouse_capture.hpp"
#include "platform/audio/audio.hpp"
#include "platform/core/log.hpp"
#include "platform/core/world.hpp"
#include "platform/input/input.hpp"
#include "platform/render/renderer.hpp"

namespace wh {
namespace {
using SteadyClock = std::chrono::steady_clock;
// A fixed step keeps simulated time independent of how fast the machine runs.
constexpr float HEADLESS_FRAME = 1.0f / 60.0f;
}  // namespace

Runner::Runner(Options options) : options_(std::move(options)) {}
// The world goes first, so whatever it still does with the data directory while closing is over
// before a scratch directory is removed. The error_code overload keeps a failed removal from
// throwing out of the destructor.
Runner::~Runner() {
  world_.reset();
  if (options_.scratch_data_dir) {
    std::error_code ec;
    std::filesystem::remove_all(options_.data_dir, ec);
  }
}

bool Runner::open_world() {
  std::error_code ec;
  // An existing directory is not an error: the call then returns false with ec clear, which is why
  // ec is tested and not the result.
  std::filesystem::create_directories(options_.data_dir, ec);
  if (ec) {
    Log::error("cannot create the data directory {}: {}", options_.data_dir.string(), ec.message());
    return false;
  }
  // Needs the directory made above.
  Log::set_file(options_.data_dir / "wildhaul.log");
  WorldConfig config;
  config.content_dir = options_.content_dir;
  config.data_dir = options_.data_dir;
  // In a replay this is the recorded seed, which load_replay() has already put into the options.
  config.seed = options_.seed;
  config.headless = options_.headless;
  world_ = std::make_unique<World>(config);
  // The front of this list is where load_first_scene() starts when the options name no scene,
  // level or tour.
  world_->set_build_order(
      {"Consent", "Splash", "MainMenu", "LevelSelection", "LoadingScene", "GamePlay"});
  return true;
}

bool Runner::open_display() {
  DisplayOptions display;
  // A replay opens at the screen size its record was made with, in the headless modes too.
  if (replayer_) {
    display.width = int(replayer_->header().screen.x);
    display.height = int(replayer_->header().screen.y);
  }
  if (!options_.headless)
    display.mode = DisplayMode::Window;
  else if (!options_.screenshot.empty())
    display.mode = DisplayMode::Offscreen;
  else
    return world_->system<Renderer>().open(display);  // no display: only its size
  std::string error;
  Renderer& renderer = world_->system<Renderer>();
  if (!renderer.open(display, &error)) {
    std::fprintf(stderr, "wildhaul: cannot open the %s: %s\n",
                 display.mode == DisplayMode::Window ? "window" : "offscreen display",
                 error.c_str());
    return false;
  }
  // Stays false in the size-only case above, which returned early; frame timing and the screenshot
  // depend on it.
  drawing_ = true;
  if (display.mode == DisplayMode::Window) {
    Input& input = world_->system<Input>();
    // The listener keeps a reference to the world's Input, so it may only be called while that
    // system lives.
    renderer.add_event_listener([&input](const void* e) { input.handle_sdl_event(e); });
    input.open_gamepads();
    WindowPause::install(*world_);
    world_->system<MouseCapture>();
    world_->system<Audio>().open_device();
  }
  return true;
}

// A level whose content is not there yet could never end. Played by a person
// that is an error; the autopilot plays it, sees it fail at once and says so.
bool Runner::level_available() const {
  const LevelContent content = LevelContent::read(world_->scene_file(LevelContent::SCENE));
  const bool tour = options_.tour.has_value();
  // A tour wins when both are given. The caller must have checked that one is set, since reading
  // an empty optional is undefined.
  const int n = tour ? *options_.tour : *options_.level;
  if (tour ? content.tour_playable(n) : content.story_playable(n)) return true;
  if (options_.autoplay) return true;
  std::fprintf(stderr,
               "wildhaul: %s %d is not yet available: the gameplay scene holds no content "
               "for it\n",
               tour ? "tour" : "story level", n);
  return false;
}

bool Runner::load_first_scene() {
  std::string first = options_.scene;
  if (options_.level || options_.tour) {
    if (!level_available()) return false;
    // Start straight in the gameplay scene, as level selection would leave it.
    Preferences& prefs = Preferences::Instance();
    // Mode 1 is a tour and 0 the story. With both options given the mode is 1 and both numbers are
    // still stored. This has to happen before the load, so that the scene finds the choice when it
    // starts.
    prefs.set_Mode(options_.tour ? 1 : 0);
    if (options_.level) prefs.set_Level(*options_.level);
    if (options_.tour) prefs.set_CurTourLevel(*options_.tour);
    first = "GamePlay";
  }
  if (first.empty()) first = world_->build_order().front();
  std::string error;
  if (!world_->load_scene_now(first, &error)) {
    std::fprintf(stderr, "wildhaul: %s\n", error.c_str());
    return false;
  }
  return true;
}

int Runner::run() {
  // Must come before anything that reads the options: it replaces the seed and may set the level,
  // tour or scene.
  if (!options_.replay.empty() && !load_replay()) return 1;
  if (!open_world()) return 1;
  // The first scene's files are read on worker threads while the program starts.
  if (options_.level || options_.tour) {
    world_->prefetch_scene(LevelContent::SCENE);
    const LevelContent content = LevelContent::read(world_->scene_file(LevelContent::SCENE));
    const std::string root = options_.tour ? content.tour_template(*options_.tour)
                                           : content.story_template(*options_.level);
    // An empty name means there is no template to read ahead. The level is not refused here;
    // level_available() decides that later.
    if (!root.empty()) world_->prefetch_template(root);
    LevelContent::prepare_clips();  // the music and engines start as the scene wakes
  } else if (!options_.scene.empty()) {
    world_->prefetch_scene(options_.scene);
  }
  // Checked before the display opens, so missing content ends the run without a window appearing.
  if (std::string error; !check_required_content(*world_, error)) {
    Log::error("cannot start: {}", error);
    return 1;
  }
  if (!open_display()) return 1;
  Settings::apply(*world_);
  // Leaves before recording and the first scene: a soak run is not recorded and loads its own
  // levels.
  if (options_.soak_minutes > 0) return run_soak();
  // This also begins a loaded replay on the world, so it has to precede both the bindings and the
  // first scene.
  if (!start_recording()) return 1;
  // The player's bindings, from the store as the run (or the replayed one) found it.
  world_->system<ControlBindings>();
  if (options_.autoplay) {
    Autopilot::Plan plan;
    // True only when the options named no start at all, so the run begins at the front of the
    // build order.
    plan.from_first_screen = !options_.level && !options_.tour && options_.scene.empty();
    plan.last_level = options_.last_level.value_or(0);
    world_->system<Autopilot>().configure(plan);
  }
  if (!load_first_scene()) return 1;
  return run_frames();
}

// Call once per frame: in a window each call moves last_frame_, so the result spans the whole time
// since the previous call, including the wait in pace_frame().
float Runner::next_frame_time() {
  if (options_.headless) return HEADLESS_FRAME;
  const SteadyClock::time_point now = SteadyClock::now();
  const float dt = std::chrono::duration<float>(now - last_frame_).count();
  last_frame_ = now;
  return dt;
}

// Waits for a running deadline instead of a fixed pause, so the work of a frame shortens its wait.
// At a rate of 50 the deadlines lie 20 ms apart, and 15 ms of work leaves 5 ms of sleep. Headless
// at speed 2, they lie 1/120 s apart; speed 0 or below does not wait.
void Runner::pace_frame() {
  double frame = 0;
  if (options_.headless) {
    if (options_.speed <= 0) return;
    frame = HEADLESS_FRAME / options_.speed;
  } else {
    const int rate = world_->app().target_frame_rate;
    // next_frame_ stands still meanwhile; once a rate is set, it is found in the past and moved to
    // now.
    if (rate <= 0) return;
    frame = 1.0 / rate;
  }
  next_frame_ +=
      std::chrono::duration_cast<SteadyClock::duration>(std::chrono::duration<double>(frame));
  const SteadyClock::time_point now = SteadyClock::now();
  if (next_frame_ > now)
    std::this_thread::sleep_until(next_frame_);
  else
    next_frame_ = now;  // running late: do not try to catch up
}

// Keeps the load time of the first entry into GamePlay only, as a negative value means none yet.
// The pending flag is handled before the scene comparison, so a load noticed after frame 10 is
// read again after frame 11, not at once.
void Runner::after_frame() {
  const std::string& scene = world_->scene_name();
  // The level's own content is built in the first frame after the load and counts to it.
  if (load_ms_due_) gameplay_load_ms_ = world_->last_load_ms();
  load_ms_due_ = false;
  if (scene != last_scene_) {
    if (scene == "GamePlay" && gameplay_load_ms_ < 0) {
      gameplay_load_ms_ = world_->last_load_ms();
      load_ms_due_ = true;
    }
    last_scene_ = scene;
  }
}

int Runner::run_frames() {
  const auto start = SteadyClock::now();
  last_frame_ = next_frame_ = start;
  last_scene_ = world_->scene_name();
  // last_scene_ already holds this name, so after_frame() would see no change; the load is noted
  // here instead.
  if (last_scene_ == "GamePlay") {
    gameplay_load_ms_ = world_->last_load_ms();
    load_ms_due_ = true;
  }
  // May be null: run() sets one up only for autoplay.
  Autopilot* autopilot = world_->find_system<Autopilot>();
  // Room for 65536 samples, about 18 minutes at 60 frames a second. The loop stops adding at
  // capacity, so the vector does not reallocate between timed frames.
  frame_ms_.reserve(1 << 16);
  while (!world_->app().quit_requested && (!options_.frames || frames_ < *options_.frames)) {
    // Stopping exactly here lets end_record_and_replay() compare the final states; a run that ends
    // earlier skips that comparison.
    if (replayer_ && frames_ >= replayer_->frames()) break;
    const auto frame_start = SteadyClock::now();
    const float dt = replayer_ ? replayer_->before_frame(frames_) : next_frame_time();
    world_->step(dt);
    // Gets the index before it is raised, the same numbering before_frame() reads by.
    if (recorder_) recorder_->after_frame(frames_, dt);
    if (drawing_ && frame_ms_.size() < frame_ms_.capacity())
      frame_ms_.push_back(
          std::chrono::duration<float, std::milli>(SteadyClock::now() - frame_start).count());
    ++frames_;
    after_frame();
    if (!world_->failed_load().empty()) break;
    if (autopilot && autopilot->done()) break;
    pace_frame();
  }
  const double wall = std::chrono::duration<double>(SteadyClock::now() - start).count();
  // A failure only sets the code; the later steps still run, so a failed load does not keep the
  // record from being finished.
  int code = 0;
  if (!world_->failed_load().empty()) {
    // A scene asked for by the game itself (the loading screen, a button) did not load.
    std::fprintf(stderr, "wildhaul: %s\n", world_->failed_load().c_str());
    code = 1;
  }
  if (autopilot && !autopilot->succeeded()) code = 1;
  if (!options_.screenshot.empty() && !save_screenshot()) code = 1;
  if (end_record_and_replay() != 0) code = 1;
  if (options_.headless) print_summary(wall);
  print_frame_times();
  return code;
}

bool Runner::save_screenshot() {
  std::string error;
  if (!drawing_ || !world_->system<Renderer>().save_screenshot(options_.screenshot, &error)) {
    std::fprintf(stderr, "wildhaul: no screenshot: %s\n",
                 drawing_ ? error.c_str() : "nothing was drawn");
    return false;
  }
  return true;
}

void Runner::print_frame_times() {
  // Frames drawn: the work of a frame (game, drawing, presenting) without the
  // wait for the target frame rate.
  if (frame_ms_.size() < 10) return;
  // Sorting in place loses the frame order, so this must follow the last use of the samples.
  std::sort(frame_ms_.begin(), frame_ms_.end());
  // Takes the sample at the rounded-down rank, without interpolation: of 10 samples, the median is
  // index 4 (from 4.5) and p99 index 8 (from 8.91).
  const auto at = [this](double q) { return frame_ms_[size_t(q * double(frame_ms_.size() - 1))]; };
  std::printf("frame_ms drawn=%zu median=%.2f p99=%.2f max=%.2f\n", frame_ms_.size(), at(0.5),
              at(0.99), frame_ms_.back());
}

void Runner::print_summary(double wall) const {
  rusage usage{};
  getrusage(RUSAGE_SELF, &usage);
  // Speedup is simulated over real time: 600 s stepped in 10 s prints 60.0. Linux reports
  // ru_maxrss in kilobytes, hence the division by 1024.
  const double sim = world_->clock().unscaled_time();
  std::printf(
      "summary frames=%ld sim_s=%.1f wall_s=%.2f speedup=%.1f load_ms=%.0f peak_rss_mb=%.0f "
      "state=%016llx\n",
      frames_, sim, wall, wall > 0 ? sim / wall : 0.0,
      gameplay_load_ms_ < 0 ? 0.0 : gameplay_load_ms_, double(usage.ru_maxrss) / 1024.0,
      static_cast<unsigned long long>(world_->state_hash()));
}

}  // namespace wh
