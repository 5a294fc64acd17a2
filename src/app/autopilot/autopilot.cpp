#include "app/autopilot/autopilot.hpp"

#include <fmt/format.h>

#include <algorithm>
#include <cmath>
#include <map>

#include "actors/car_controller.hpp"
#include "app/autopilot/autopilot_hunt.hpp"
#include "app/autopilot/autopilot_route.hpp"
#include "app/autopilot/bound_controls.hpp"
#include "app/autopilot/scene_lookup.hpp"
#include "app/autopilot/traffic_watch.hpp"
#include "flow/game_manager.hpp"
#include "flow/preferences.hpp"
#include "flow/timer.hpp"
#include "platform/core/log.hpp"
#include "platform/core/world.hpp"
#include "platform/input/input.hpp"
#include "platform/input/on_screen_button.hpp"
#include "platform/ui/button.hpp"
#include "platform/ui/ui.hpp"

namespace wh {
namespace {

constexpr double TAP_GAP = 0.6;         // seconds between taps: panels slide and fade
constexpr double MENU_PATIENCE = 60;    // seconds in one menu scene before giving up
constexpr double LEVEL_MARGIN = 120;    // seconds past the limit before giving up
constexpr double BRIEFING_WINDOW = 20;  // seconds into a level that a briefing may show
// Seconds on the result panel before Next, as a person reads it: past the
// moment the review prompt and the interstitial come, which are closed first.
constexpr double RESULT_READING = GameManager::RESULT_DELAY + 1.5;
// Seconds into a level for its countdown to start: the longest opening
// conversation takes a little over a minute.
constexpr double START_PATIENCE = 180;

// The buttons a person presses in each scene on the way into level 1, in order.
const std::map<std::string, std::vector<std::string>>& menu_route() {
  static const std::map<std::string, std::vector<std::string>> route = {
      {"Consent", {"Agree"}},
      {"MainMenu", {"Play"}},
      // A story tile selects its level and plays it.
      {"LevelSelection", {"Story", "Level1"}},
  };
  return route;
}

bool live_button(const Object& o) {
  if (!o.active_in_hierarchy()) return false;
  const Button* b = o.get_component<Button>();
  return b && b->interactable && b->active_and_enabled();
}

// An active object of this name anywhere, preferring a live button.
Object* find_button(World& world, const std::string& name) {
  for (Object* o : world.system<SceneLookup>().named(name))
    if (o->active_in_hierarchy() && live_button(*o)) return o;
  return nullptr;
}

}  // namespace

void Autopilot::restart(Plan plan) {
  finish_tap();
  release_axes();
  plan_ = plan;
  driver_.reset();
  driving_ = nullptr;
  scene_.clear();
  scene_since_ = 0;
  last_tap_ = -1e9;
  next_button_ = 0;
  run_.reset();
  levels_.clear();
  failures_ = 0;
  reported_ = pressed_next_ = in_story_ = done_ = false;
}

void Autopilot::begin_frame() {
  if (done_) return;
  finish_tap();
  const double now = world_.clock().unscaled_time();
  if (world_.scene_name() != scene_) {
    scene_ = world_.scene_name();
    scene_since_ = now;
    next_button_ = 0;
    on_scene(scene_);
  }
  if (done_) return;
  if (close_ads()) return;
  if (scene_ == "GamePlay") {
    play_level();
    return;
  }
  auto it = menu_route().find(scene_);
  if (it != menu_route().end()) press_buttons(it->second);
  if (now - scene_since_ > MENU_PATIENCE) give_up("stuck in the scene " + scene_);
}

bool Autopilot::close_ads() {
  // A full-screen ad or the review card covers the game: close it as a
  // person would, with its own button, once that button is there.
  for (const char* name : {"Close", "Dismiss"}) {
    Object* b = find_button(world_, name);
    if (!b || !b->parent()) continue;
    const std::string& holder = b->parent()->name();
    if (holder != "FullScreen" && holder != "Card") continue;
    if (!tap_up_ && world_.clock().unscaled_time() - last_tap_ > TAP_GAP) tap(*b);
    return true;
  }
  return false;
}

void Autopilot::on_scene(const std::string& scene) {
  release_axes();
  driving_ = nullptr;
  walking_ = nullptr;
  // After Next on the level-complete panel the next level's loading begins.
  if (pressed_next_ && scene != "GamePlay") next_level();
  // From the first screen the road leads from one level to the next: back
  // in a menu, Next did not lead on and the run would start over.
  if (in_story_ && menu_route().count(scene)) give_up("Next led to the scene " + scene);
}

void Autopilot::next_level() {
  pressed_next_ = false;
  reported_ = false;
  run_.reset();
}

void Autopilot::press_buttons(const std::vector<std::string>& names) {
  if (tap_up_ || next_button_ >= names.size()) return;
  if (world_.clock().unscaled_time() - last_tap_ < TAP_GAP) return;
  if (world_.clock().unscaled_time() - scene_since_ < TAP_GAP) return;
  if (Object* b = find_button(world_, names[next_button_]))
    if (tap(*b)) ++next_button_;
}

bool Autopilot::tap(const Object& button) {
  Vec2 point;
  Ui& ui = world_.system<Ui>();
  if (!ui.screen_point_of(button, point)) return false;
  // Only a button a person could press: not covered by an ad, a panel or a shade.
  const Object* top = ui.hit_test(point).object;
  if (!top || (top != &button && !top->is_child_of(&button))) return false;
  Log::info("autopilot: tap {} at ({:.0f}, {:.0f})", button.path(), point.x, point.y);
  world_.system<Input>().feed_mouse_button(PointerButton::Primary, true, point);
  tap_up_ = point;
  last_tap_ = world_.clock().unscaled_time();
  return true;
}

// An on-screen control as a person uses it: tapped where it shows; with the
// on-screen controls off, its button pressed with the key bound to it.
bool Autopilot::use_control(const Object& control) {
  if (tap_up_ || key_up_) return false;
  if (world_.app().on_screen_controls_shown) return tap(control);
  const OnScreenButton* button = control.get_component<OnScreenButton>();
  if (!button || button->buttonName.empty()) return false;
  const auto bound = bound_control(world_, button->buttonName);
  if (!bound) return false;
  Log::info("autopilot: press {} for {}", control_name(*bound), button->buttonName);
  feed_control(world_.system<Input>(), *bound, true);
  key_up_ = bound;
  last_tap_ = world_.clock().unscaled_time();
  return true;
}

void Autopilot::finish_tap() {
  if (key_up_) feed_control(world_.system<Input>(), *key_up_, false);
  key_up_.reset();
  if (!tap_up_) return;
  world_.system<Input>().feed_mouse_button(PointerButton::Primary, false, *tap_up_);
  tap_up_.reset();
}

void Autopilot::start_level_run() {
  Preferences& prefs = Preferences::Instance();
  LevelRun run;
  run.tour = prefs.Mode() == 1;
  run.index = run.tour ? prefs.CurTourLevel() : prefs.Level();
  run.started = world_.clock().unscaled_time();
  run.wall_start = std::chrono::steady_clock::now();
  run_ = run;
  in_story_ = plan_.from_first_screen;
  reported_ = false;
  traffic_seconds_ = 0;
}

void Autopilot::play_level() {
  GameManager* gm = GameManager::Instance;
  const double in_level = world_.clock().unscaled_time() - scene_since_;
  if (!gm) {
    if (in_level > START_PATIENCE) give_up("the gameplay scene has no game manager");
    return;
  }
  if (!run_) start_level_run();
  if (Timer* timer = Timer::Instance; timer && timer->startTimer && !run_->counting) {
    run_->counting = true;
    run_->limit = timer->totalTime;
  }
  if (!reported_ && (gm->isCompleted || gm->isOver)) {
    release_axes();
    report(gm->isCompleted && !gm->isOver);
    result_since_ = world_.clock().unscaled_time();
    after_result(*gm);
    return;
  }
  if (reported_) {
    // From the first screen the road goes on with Next on the result panel.
    const double now = world_.clock().unscaled_time();
    if (now - result_since_ > MENU_PATIENCE) return give_up("the result panel led nowhere");
    if (!pressed_next_ && !tap_up_ && now - last_tap_ > TAP_GAP &&
        now - result_since_ > RESULT_READING)
      if (Object* next = find_button(world_, "nextButton"))
        if (tap(*next)) pressed_next_ = true;
    return;
  }
  // A briefing over the view at the start: read, then closed with its button.
  if (in_level < BRIEFING_WINDOW && !tap_up_ &&
      world_.clock().unscaled_time() - last_tap_ > TAP_GAP)
    if (Object* ok = find_button(world_, "btnCloseBriefing"); ok && tap(*ok)) return;
  if (!run_->counting && in_level > START_PATIENCE)
    return give_up(fmt::format("the level's countdown did not start in {:.0f} s", START_PATIENCE));
  if (run_->counting && in_level > double(run_->limit) + LEVEL_MARGIN)
    return give_up("the level did not end");
  if (hunt()) return;
  drive();
}

// The run ends with a failure, with the level asked to be the last, or with
// the last story level (its panel has no Next); otherwise Next leads on.
void Autopilot::after_result(const GameManager& gm) {
  const int last = plan_.last_level > 0 ? plan_.last_level : gm.story_level_count();
  if (!plan_.from_first_screen || !gm.isCompleted || gm.isOver || run_->tour || run_->index >= last)
    done_ = true;
}

AutopilotRoute* Autopilot::active_route() const {
  for (AutopilotRoute* r : world_.system<SceneLookup>().routes()) {
    if (!r->object().active_in_hierarchy()) continue;
    Object* v = r->vehicle.get();
    const CarController* car = v ? v->get_component<CarController>() : nullptr;
    if (v && v->active_in_hierarchy() && car && car->enabled()) return r;
  }
  return nullptr;
}

void Autopilot::drive() {
  if (walk()) return;
  AutopilotRoute* route = active_route();
  if (route != driving_) {
    driving_ = route;
    driver_.reset();
    release_axes();
  }
  if (!route) return;
  Object* vehicle = route->vehicle.get();
  const CarController* car = vehicle->get_component<CarController>();
  const DriveAxes axes =
      driver_.drive(*route, vehicle->node().position(), vehicle->node().forward(), car->velocity,
                    traffic_gap(*vehicle, car->velocity));
  ScriptedInput& script = world_.system<Input>().script();
  script.set_axis("Horizontal", axes.horizontal);
  script.set_axis("Vertical", axes.vertical);
  script.set_axis("Jump", axes.hand_brake ? 1.0f : 0.0f);
}

bool Autopilot::hunt() {
  AutopilotHunt* h = HuntPlayer::active_hunt(world_);
  if (!h) return false;
  return hunter_.play(world_, *h, [this](const Object& control) { return use_control(control); });
}

// The free road ahead. A driver held up for long by something that does not
// move (a car waiting for us at a crossing) edges past it for a while.
float Autopilot::traffic_gap(const Object& vehicle, float speed) {
  const double now = world_.clock().time();
  const float gap = TrafficWatch::clear_ahead(world_, vehicle, RouteDriver::look_ahead(speed));
  if (gap < TrafficWatch::NOTHING) traffic_seconds_ += world_.clock().delta_time();
  if (now < ignore_traffic_until_) return TrafficWatch::NOTHING;
  const bool held = FollowRule::speed_for(gap) < 0.5f && std::abs(speed) < 0.5f;
  if (!held) {
    held_since_ = now;
  } else if (now - held_since_ > HELD_PATIENCE) {
    Log::info("autopilot: held up for {:.0f} s, edging on", now - held_since_);
    ignore_traffic_until_ = now + EDGE_ON;
    held_since_ = now;
  }
  return gap;
}

void Autopilot::release_axes() {
  ScriptedInput& script = world_.system<Input>().script();
  HuntPlayer::release(script);
  for (const char* axis : {"Horizontal", "Vertical", "Jump", "teachHor", "teachVert"})
    script.set_axis(axis, 0);
}

void Autopilot::report(bool completed) {
  reported_ = true;
  Log::info("autopilot: traffic ahead for {:.1f} s", traffic_seconds_);
  float used = 0;
  if (Timer* timer = Timer::Instance; timer && run_->counting)
    used = std::max(0.0f, run_->limit - timer->totalTime);
  // The level's own share of the run: game seconds, wall seconds and the
  // world's state when it ended (the same inputs give the same state).
  const double sim = world_.clock().unscaled_time() - run_->started;
  const double wall =
      std::chrono::duration<double>(std::chrono::steady_clock::now() - run_->wall_start).count();
  std::fprintf(plan_.report,
               "%s %d %s used_s=%.1f limit_s=%.0f sim_s=%.1f wall_s=%.2f speedup=%.1f "
               "state=%016llx\n",
               run_->tour ? "tour" : "level", run_->index, completed ? "completed" : "failed",
               double(used), double(run_->limit), sim, wall, wall > 0 ? sim / wall : 0.0,
               static_cast<unsigned long long>(world_.state_hash()));
  std::fflush(plan_.report);
  levels_.push_back(*run_);
  if (!completed) ++failures_;
}

void Autopilot::give_up(const std::string& why) {
  Log::error("autopilot: {}", why);
  if (run_ && !reported_) {
    report(false);
  } else {
    ++failures_;
    levels_.push_back({});
  }
  release_axes();
  done_ = true;
}

}  // namespace wh
