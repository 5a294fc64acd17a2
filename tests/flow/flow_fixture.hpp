#pragma once
// A gameplay world for the flow tests: a content folder of its own (small
// stand-in scenes for the scenes the flow leaves to, and the game's
// templates), a temporary data directory, and a gameplay scene made to
// measure: N story level roots, M tour roots, the panels, the control groups,
// the countdown label and the minimap overlay.
#include <nlohmann/json.hpp>

#include <filesystem>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/core/world.hpp"
#include "platform/services/analytics_event.hpp"

namespace wh {
class GameManager;
class LevelManager;
class Store;
class Timer;
}  // namespace wh

namespace wh::test {

struct GameplayContent {
  int levels = 10;
  int tours = 5;
  bool respawn_player = true;
  bool test_level = false;
  int test_level_num = 1;
  // Story levels and tours whose roots hold content (a child), counted from
  // the first; the rest are empty roots. -1: all of them.
  int playable_levels = -1;
  int playable_tours = -1;
};

class FlowWorld {
 public:
  FlowWorld();
  ~FlowWorld();
  FlowWorld(const FlowWorld&) = delete;
  FlowWorld& operator=(const FlowWorld&) = delete;

  World& world() { return *world_; }
  World* operator->() { return world_.get(); }
  Store& store();

  // Stored progress, as level selection leaves it before the gameplay scene.
  void set_progress(int level, int unlock, int mode = 0, int tour = 0);

  static nlohmann::json gameplay_scene(const GameplayContent& content = {});
  // Loads the scene and runs its first frame (the starts); turns the ad
  // manager's debug lines on so the ad requests can be read from the log.
  void load_gameplay(const GameplayContent& content = {});
  void load_gameplay(const nlohmann::json& scene);
  // The loader's refusal of `scene` (empty when it loaded).
  std::string load_error(const nlohmann::json& scene);

  GameManager& gm();
  LevelManager& lm();
  Timer& timer();
  // An object of the scene by path, active or not; fails the test if absent.
  Object* obj(std::string_view path);
  bool active(std::string_view path);

  void step(int frames = 1, float dt = 1.0f / 60.0f);
  void run_for(float seconds, float dt = 1.0f / 60.0f);

  // Stored analytics events of one name, oldest first.
  std::vector<AnalyticsEvent> events(std::string_view name);
  static int level_index(const AnalyticsEvent& e);

 private:
  std::filesystem::path content_dir_;
  std::filesystem::path data_dir_;
  std::unique_ptr<World> world_;
};

}  // namespace wh::test
