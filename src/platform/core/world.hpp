#pragma once
// The world: every live object, the frame loop, scenes and platform services.
#include <nlohmann/json_fwd.hpp>

#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <typeindex>
#include <unordered_map>
#include <vector>

#include "platform/core/clock.hpp"
#include "platform/core/component.hpp"
#include "platform/core/object.hpp"
#include "platform/core/random.hpp"
#include "platform/core/sequence.hpp"
#include "platform/core/system.hpp"

namespace wh {

struct WorldConfig {
  std::filesystem::path content_dir;  // scenes/ and templates/ below it
  std::filesystem::path data_dir;     // the store, the log, analytics
  uint64_t seed = 1;
  bool headless = true;
};

// Settings the game asks of the platform.
struct AppSettings {
  int target_frame_rate = 60;
  int quality_level = 0;  // 0..5
  bool quit_requested = false;
  const char* platform = "Linux";
  // The player's mouse and stick look: a factor on its speed, and the
  // vertical look turned round.
  float look_sensitivity = 1;
  bool invert_look_y = false;
  // The render quality the player picked (0..5), or -1 to leave it to the
  // game (`quality_level`). What the renderer draws is effective_quality().
  int player_quality = -1;
  int effective_quality() const { return player_quality >= 0 ? player_quality : quality_level; }
  // The on-screen controls are drawn and take the pointer (see OnScreenControls).
  bool on_screen_controls_shown = true;
};

class World {
 public:
  explicit World(WorldConfig config);
  ~World();
  World(const World&) = delete;
  World& operator=(const World&) = delete;

  // The world of this process (tests make one at a time).
  static World* current();
  // Different for every world a process makes: class-wide state of the game
  // that must last for one run keys itself to this.
  uint64_t serial() const { return serial_; }
  const WorldConfig& config() const { return config_; }
  AppSettings& app() { return app_; }

  // Objects.
  Object* create_object(std::string name, Object* parent = nullptr);
  // Destruction takes effect at the end of the frame; the object gets no
  // further hooks from now on.
  void destroy(Object* o);
  void destroy(Component* c);
  Object* resolve_object(SlotId id) const;
  Component* resolve_component(SlotId id) const;
  // An active object by name (anywhere), or by "/Root/child" path from a root.
  Object* find(std::string_view name_or_path) const;
  void find_with_tag(std::string_view tag, std::vector<Object*>& out) const;
  const std::vector<Object*>& roots() const { return roots_; }
  // Keeps a root object (and what is below it) across scene loads.
  void dont_destroy_on_load(Object* o);
  template <class T>
  T* find_component() const;
  size_t object_count() const { return live_objects_; }
  // Changes whenever an object is made, destroyed, renamed or reparented, or a component
  // is added or removed: lookups may keep what they found while it stays the same.
  uint64_t layout_version() const { return layout_version_; }
  // A sink for the moves of watched nodes (Node::add_watch), one for each service that
  // asks; -1 when all are taken.
  int open_move_sink();
  // The objects watched for `sink` whose world pose may have changed since the last call,
  // in the order they were first moved; each is reported again after its next move.
  void take_moved(int sink, std::vector<Object*>& out);
  // Forgets the moves waiting for `sink` without looking at them. The nodes stay stale and
  // their next moves may go unreported: the service must look at every node it watches
  // before it relies on reports again.
  void drop_moved(int sink);

  // Scenes.
  void set_build_order(std::vector<std::string> scenes) { build_order_ = std::move(scenes); }
  const std::vector<std::string>& build_order() const { return build_order_; }
  // Replace the scene at the end of this frame.
  void load_scene(std::string_view name);
  void load_scene(int build_index);
  // Replace the scene now; false (with the one message in `error` and the log) if it fails.
  bool load_scene_now(std::string_view name, std::string* error = nullptr);
  bool load_scene_text(std::string_view json_text, std::string_view label,
                       std::string* error = nullptr);
  const std::string& scene_name() const { return scene_name_; }
  // The message of the first scene load asked with load_scene that failed
  // (the current scene then stays); empty while none has.
  const std::string& failed_load() const { return failed_load_; }
  int scene_index() const;
  // Wall-clock milliseconds the last scene load took (file, build, activation, and the
  // content built on activation during the first frame after it).
  double last_load_ms() const { return last_load_ms_; }
  // A scene's inactive template instances that set nothing of their own are built when
  // they are first activated (Object::content_deferred). This builds one now (nothing to
  // do for any other object); false, with the message logged and in `error`, when its
  // template cannot be built: the object then stays without content.
  bool build_deferred(Object* o, std::string* error = nullptr);
  // Builds every deferred instance of the world, for tools that look at all of the content.
  bool build_all_deferred(std::string* error = nullptr);
  // Starts reading, on worker threads, the files a later load of this scene will need
  // (a loading screen calls it while it shows). Changes nothing but that load's time.
  void prefetch_scene(std::string_view name) const;
  void prefetch_template(std::string_view name) const;
  // A template of content/templates by name; null (and logged) if it cannot be made.
  Object* instantiate(std::string_view template_name, Object* parent = nullptr,
                      std::string* error = nullptr);
  std::filesystem::path scene_file(std::string_view name) const;
  std::filesystem::path template_file(std::string_view name) const;

  // The frame: input, fixed steps, update, sequences/delayed calls/tweens,
  // late update, render, end of frame.
  void step(float frame_seconds);
  Clock& clock() { return clock_; }
  const Clock& clock() const { return clock_; }
  Random& random() { return random_; }
  // Runs `fn` on the main thread at the start of the next frame (after input).
  void post(std::function<void()> fn);

  template <class S>
  S& system();
  template <class S>
  S* find_system() const;

  // Live state of every object and component, from their field descriptions.
  std::string dump_json() const;
  uint64_t state_hash() const;

  // For the sequence awaiters and components.
  void schedule(Sequence::Handle h, SlotId host);
  void set_wake(Sequence::Handle h, WakeKind kind, float seconds);
  void add_invoke(Component& c, const Operation& op, float delay, float rate);
  void cancel_invokes(const Component& c, std::string_view op);
  bool has_invoke(const Component& c, std::string_view op) const;
  void stop_sequences(const Component& c);

 private:
  friend class Object;
  friend class Node;
  friend class Component;
  friend class SceneLoader;
  friend class StateWriter;

  struct ObjectSlot {
    std::unique_ptr<Object> object;
    uint32_t generation = 1;
  };
  struct ComponentSlot {
    Component* component = nullptr;
    uint32_t generation = 1;
  };
  struct SequenceEntry {
    Sequence::Handle handle;
    SlotId host;
  };
  struct InvokeEntry {
    SlotId target;
    const Operation* op;
    double due;
    float rate;  // > 0: repeats
    uint64_t order;
  };
  struct HookList {
    std::vector<Component*> items;
    bool has_holes = false;
    int iterating = 0;
  };

  Object* new_object(std::string name);
  void register_component(Component* c);
  void unregister_component(Component* c);
  void attach_root(Object* o);
  void detach(Object* o);
  void activate_tree(Object* o);
  void deactivate_tree(Object* o);
  void refresh_component(Component* c);
  void add_hooks(Component* c);
  void remove_hooks(Component* c);
  void run_hook(HookList& list, int which);
  void compact(HookList& list, int which);
  void run_starts();
  void run_fixed_steps(float scaled_dt);
  void run_posted();
  void run_sequences();
  void run_invokes();
  void end_of_frame();
  void flush_destroyed();
  void destroy_now(Object* o);
  void finish_component(Component* c);
  void unload_scene();
  void purge_dead_hosts();
  bool replace_scene(const nlohmann::json& doc, std::string_view label, std::string_view name,
                     std::string* error);
  void release_loaded(Object* root);
  void for_each_system(void (System::*fn)());
  System* add_system(std::type_index type, std::unique_ptr<System> s);

  WorldConfig config_;
  uint64_t serial_;
  AppSettings app_;
  Clock clock_;
  Random random_;
  std::vector<ObjectSlot> objects_;
  std::vector<uint32_t> free_objects_;
  std::vector<ComponentSlot> components_;
  std::vector<uint32_t> free_components_;
  std::vector<Object*> roots_;
  std::vector<SlotId> moved_[Node::MOVE_SINKS];
  int move_sinks_ = 0;
  size_t live_objects_ = 0;
  uint64_t layout_version_ = 0;
  HookList hooks_[3];
  std::vector<Component*> pending_starts_;
  std::vector<Object*> destroy_queue_;
  std::vector<Component*> component_destroy_queue_;
  std::vector<SequenceEntry> sequences_;
  std::vector<InvokeEntry> invokes_;
  std::vector<size_t> due_scratch_;
  uint64_t invoke_order_ = 0;
  std::vector<std::function<void()>> posted_, posted_running_;
  std::vector<std::string> build_order_;
  std::string scene_name_;
  double last_load_ms_ = 0;
  bool load_frame_open_ = false;  // the first frame after a scene load has not ended
  std::string pending_scene_;
  bool scene_pending_ = false;
  std::string failed_load_;
  std::unordered_map<std::type_index, System*> system_index_;
  std::vector<std::unique_ptr<System>> systems_;
};

template <class T>
T* World::find_component() const {
  for (Object* r : roots_)
    if (T* t = r->get_component_in_children<T>()) return t;
  return nullptr;
}

template <class S>
S& World::system() {
  if (S* s = find_system<S>()) return *s;
  std::unique_ptr<S> made;
  if constexpr (std::is_constructible_v<S, World&>)
    made = std::make_unique<S>(*this);
  else
    made = std::make_unique<S>();
  return *static_cast<S*>(add_system(typeid(S), std::move(made)));
}

template <class S>
S* World::find_system() const {
  auto it = system_index_.find(typeid(S));
  return it == system_index_.end() ? nullptr : static_cast<S*>(it->second);
}

// The current world (World::current()), for game code.
World& world();

}  // namespace wh
