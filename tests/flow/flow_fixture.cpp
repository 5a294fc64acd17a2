/*
 * Builds a throwaway gameplay world and drives it frame by frame for the flow tests. The
 * constructor fills a temporary content folder and then makes the World over it; gameplay_scene()
 * puts a scene together as JSON from small builder functions, and load_gameplay() hands its text
 * to the world's loader and runs one frame. Progress has to be stored with set_progress() before
 * that load if the starts are to see it. The builders refer to one another by object path and
 * child order, so moving or renaming an object in one means changing the others.
 */
#include "flow_fixture.hpp"

#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>

#include "ads/ads_manager.hpp"
#include "flow/dont_destroy_on_load.hpp"
#include "flow/game_manager.hpp"
#include "flow/level_manager.hpp"
#include "flow/timer.hpp"
#include "platform/core/log.hpp"
#include "platform/services/analytics.hpp"
#include "platform/store/store_system.hpp"
#include "support/scene_json.hpp"
#include "support/test_world.hpp"

namespace wh::test {
namespace fs = std::filesystem;
using nlohmann::json;

namespace {

fs::path make_temp_dir() {
  // mkdtemp() writes the chosen name over the X's, so the template must be a writable array, not a
  // pointer to a literal.
  char tmpl[] = "/tmp/wildhaul-test-XXXXXX";
  const char* dir = mkdtemp(tmpl);
  return dir ? fs::path(dir) : fs::path("/tmp");
}

void write_file(const fs::path& file, const std::string& text) {
  // The temporary stream closes at the end of the statement, so the text is written out before
  // anything reads the file.
  std::ofstream(file) << text;
}

json panels() {
  // The tour message starts hidden and the congratulation shown, so a test can see a completion
  // swap them.
  json complete = inactive(
      object("pnLevelComplete", json::array(),
             {object("CongratsText"), inactive(object("TourUnlockInfo")), object("nextButton")}));
  // pnPleaseWait begins active, so a test can tell that the start hides it. The control groups
  // begin at their hidden height, from which they slide in.
  return {object("pnGamePlay"),
          complete,
          inactive(object("pnGameOver")),
          inactive(object("pnPause")),
          inactive(object("DialogueBg")),
          object("pnPleaseWait"),
          at_height(object("CarControls"), GameManager::CONTROLS_HIDDEN_Y),
          at_height(object("ShootingControls"), GameManager::CONTROLS_HIDDEN_Y),
          at_height(object("TeacherControls"), GameManager::CONTROLS_HIDDEN_Y)};
}

// The time-over message stays in view while the countdown slides away.
json countdown() {
  // Both references are scene paths, so they hold only while gameplay_scene() hangs Countdown and
  // TimeOver directly under Canvas.
  json timer = {
      {"type", "Timer"}, {"timer", "Canvas/Countdown/Label"}, {"TimeOverText", "Canvas/TimeOver"}};
  return at_height(
      object("Countdown", {timer}, {object("Label", {{{"type", "Text"}, {"text", "--:--"}}})}),
      Timer::HIDDEN_Y);
}

json time_over() {
  return inactive(object("TimeOver", {{{"type", "Text"}, {"text", "Time over"}}}));
}

// The overlay's opacity group sits where the flow manager looks for it: on the
// first child of the second child of the Map's parent.
json minimap() {
  // Map has to stay the first child and Frame the second: the lookup goes from Map up to
  // MapHolder, to its child 1 and then to child 0 of that.
  return object("MapHolder", json::array(),
                {object("Map"),
                 object("Frame", json::array(), {object("Overlay", {{{"type", "CanvasGroup"}}})})});
}

// With n = 10 and playable = 4, roots 1 to 4 get a Content child and the other six stay childless;
// a negative playable fills them all.
json level_roots(const char* prefix, int n, int playable) {
  json out = json::array();
  for (int i = 0; i < n; ++i) {
    json root = object(prefix + std::to_string(i + 1));
    if (playable < 0 || i < playable) root["children"] = json::array({object("Content")});
    out.push_back(inactive(root));
  }
  return out;
}

json level_manager(const GameplayContent& c) {
  json lm = {{"type", "LevelManager"},
             {"Player", "Player"},
             {"respawnPlayer", c.respawn_player},
             {"testLevel", c.test_level},
             {"testLevelNum", c.test_level_num},
             {"ZooLive", "ZooLive"}};
  // Made arrays from the start: a plain json value is null, so with no levels the component would
  // get null and not an empty list.
  json levels = json::array(), times = json::array(), spawns = json::array();
  for (int i = 0; i < c.levels; ++i) {
    levels.push_back("Levels/Level" + std::to_string(i + 1));
    // No two levels share a limit, so a wrong index shows: level 1 gets 100, level 3 gets 120.
    times.push_back(100 + 10 * i);
    spawns.push_back("Spawns/Spawn" + std::to_string(i + 1));
  }
  json tours = json::array(), tour_times = json::array();
  for (int i = 0; i < c.tours; ++i) {
    tours.push_back("Tours/Tour" + std::to_string(i + 1));
    tour_times.push_back(150 + i);
  }
  lm["Levels"] = levels;
  lm["levelTime"] = times;
  lm["playerSpawns"] = spawns;
  lm["TourLevels"] = tours;
  lm["TourlevelTime"] = tour_times;
  return lm;
}

json spawns(int n) {
  json out = json::array();
  for (int i = 0; i < n; ++i) {
    json s = object("Spawn" + std::to_string(i + 1));
    // Spawn2, for example, stands at (20, 0, -10), so each spawn can be told from the others by
    // position.
    s["position"] = {10.0 * (i + 1), 0, -5.0 * (i + 1)};
    s["rotation"] = {0, 90, 0};
    out.push_back(s);
  }
  return out;
}

}  // namespace

FlowWorld::FlowWorld() : content_dir_(make_temp_dir()), data_dir_(make_temp_dir()) {
  fs::create_directories(content_dir_ / "scenes");
  fs::create_directories(content_dir_ / "templates");
  for (const char* name : {"LoadingScene", "LevelSelection", "MainMenu"})
    write_file(content_dir_ / "scenes" / (std::string(name) + ".json"),
               json{{"objects", {object(std::string(name) + "Root")}}}.dump());
  for (const auto& entry : fs::directory_iterator(test::content_dir() / "templates"))
    fs::copy_file(entry.path(), content_dir_ / "templates" / entry.path().filename());
  // Each world is a fresh run of the game: nothing persistent made yet.
  DontDestroyOnLoad::created = false;
  Log::start_capture();
  Log::clear_capture();
  world_ = std::make_unique<World>(WorldConfig{content_dir_, data_dir_, 1, true});
}

FlowWorld::~FlowWorld() {
  // The world goes first, while the folders it was given still exist. The error_code overloads
  // below keep a failed removal from throwing out of the destructor.
  world_.reset();
  std::error_code ec;
  fs::remove_all(content_dir_, ec);
  fs::remove_all(data_dir_, ec);
}

Store& FlowWorld::store() {
  return world_->system<StoreSystem>().store();
}

// Mode 1 plays a tour, and `tour` counts from 0. The flush comes last, so that a later
// has_pending() speaks of the flow's own writes and not of these.
void FlowWorld::set_progress(int level, int unlock, int mode, int tour) {
  Store& s = store();
  s.set("level", level);
  s.set("levelUnlock", unlock);
  s.set("mode", mode);
  s.set("curtourlevel", tour);
  s.flush();
}

json FlowWorld::gameplay_scene(const GameplayContent& c) {
  json canvas = object("Canvas", {{{"type", "Canvas"}}}, panels());
  canvas["children"].push_back(countdown());
  canvas["children"].push_back(time_over());
  canvas["children"].push_back(minimap());
  // The game manager stays component 0 here, and Managers the second root below: the refused-load
  // test expects the error at /objects/1/components/0 and edits the canvas as root 0.
  json managers = object("Managers", {game_manager_component(), level_manager(c)});
  return {
      {"objects",
       {canvas, managers,
        object("Levels", json::array(), level_roots("Level", c.levels, c.playable_levels)),
        object("Tours", json::array(), level_roots("Tour", c.tours, c.playable_tours)),
        object("Spawns", json::array(), spawns(c.levels)), object("Player"), object("ZooLive")}}};
}

void FlowWorld::load_gameplay(const GameplayContent& content) {
  load_gameplay(gameplay_scene(content));
}

void FlowWorld::load_gameplay(const json& scene) {
  // As the first scene would have left it: a manager, here with its debug
  // lines on, so that the ad requests of the flow can be read from the log.
  if (AdsManager* ads = AdsManager::instance()) ads->debugLogEnable = true;
  Log::clear_capture();
  std::string error;
  // A failed ASSERT returns from this function only, so the calling test goes on without a loaded
  // scene and without the first frame.
  ASSERT_TRUE(world_->load_scene_text(scene.dump(), "GamePlay", &error)) << error;
  step(1);
}

std::string FlowWorld::load_error(const json& scene) {
  std::string error;
  EXPECT_FALSE(world_->load_scene_text(scene.dump(), "GamePlay", &error)) << "the scene loaded";
  return error;
}

GameManager& FlowWorld::gm() {
  EXPECT_NE(GameManager::Instance, nullptr);
  return *GameManager::Instance;
}

LevelManager& FlowWorld::lm() {
  LevelManager* l = obj("Managers")->get_component<LevelManager>();
  EXPECT_NE(l, nullptr);
  return *l;
}

Timer& FlowWorld::timer() {
  EXPECT_NE(Timer::Instance, nullptr);
  return *Timer::Instance;
}

Object* FlowWorld::obj(std::string_view path) {
  const size_t slash = path.find('/');
  const std::string_view root = path.substr(0, slash);
  for (Object* r : world_->roots()) {
    if (r->name() != root) continue;
    // A root of the right name without the wanted child does not end the search; a later root of
    // the same name is tried too.
    Object* o = slash == std::string_view::npos ? r : r->find_child(path.substr(slash + 1));
    if (o) return o;
  }
  ADD_FAILURE() << "no object '" << path << "'";
  return nullptr;
}

bool FlowWorld::active(std::string_view path) {
  Object* o = obj(path);
  return o && o->active_in_hierarchy();
}

void FlowWorld::step(int frames, float dt) {
  for (int i = 0; i < frames; ++i) world_->step(dt);
}

void FlowWorld::run_for(float seconds, float dt) {
  // Measured in unscaled time, so the wait also ends while the game is paused. The small margin
  // keeps rounding in the summed frame times from adding an extra frame.
  const double end = world_->clock().unscaled_time() + seconds - 1e-6;
  while (world_->clock().unscaled_time() < end) world_->step(dt);
}

std::vector<AnalyticsEvent> FlowWorld::events(std::string_view name) {
  std::vector<AnalyticsEvent> out;
  for (AnalyticsEvent& e : world_->system<Analytics>().events())
    if (e.event == name) out.push_back(std::move(e));
  return out;
}

// Gives -1 if the event has no such parameter; std::get throws if the parameter holds something
// other than an int.
int FlowWorld::level_index(const AnalyticsEvent& e) {
  auto it = e.parameters.find("level_index");
  return it == e.parameters.end() ? -1 : std::get<int>(it->second);
}

}  // namespace wh::test
