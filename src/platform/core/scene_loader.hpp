#pragma once
// Builds objects from scene and template files.
//
// Everything is built detached first; only when the whole file has loaded,
// every reference has resolved and every component has accepted its settings
// are the objects attached and activated. A bad file is refused whole with
// one message: file, JSON pointer, problem.
#include <nlohmann/json_fwd.hpp>

#include <filesystem>
#include <map>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "platform/core/fields.hpp"

namespace wh {

class Component;
class Object;
class World;

class SceneLoader {
 public:
  // The fields of an object entry, as bits.
  enum FieldBits : unsigned {
    TAG = 1u << 0,
    LAYER = 1u << 1,
    ACTIVE = 1u << 2,
    POSITION = 1u << 3,
    ROTATION = 1u << 4,
    SCALE = 1u << 5,
  };

  // A template name stays inside the content's template folder: letters,
  // digits, '_', '-' and '/' between folders; no absolute path, no "..".
  static bool valid_template_name(std::string_view name);

  // An object entry of a scene that waits for its first activation: an inactive
  // template instance that sets no components or children of its own.
  static bool waits_for_activation(const nlohmann::json& entry);

  // Template files are parsed once per run; this drops them (benchmarks of a first load).
  static void forget_parsed_templates();

  SceneLoader(World& world, std::string label);

  // Builds the roots of a scene document ({"objects": [...]}); empty on failure.
  bool build_scene(const nlohmann::json& doc, std::vector<Object*>& roots);
  // Builds one template document ({"objects": [one root]}), detached.
  Object* build_template(const nlohmann::json& doc);
  // Hangs a detached object under `parent`.
  static void link(Object* o, Object* parent);

  // Builds the content of a deferred template instance into `o`, which is
  // inactive. On failure (message in error()) `o` keeps only what it had.
  bool build_deferred(Object* o);

  const std::string& error() const { return error_; }
  // Destroys what a failed build made, without running any hook.
  static void discard(World& world, Object* o);

  struct PendingRef {
    RefTarget target;
    std::string path;
    std::string pointer;
  };
  // What a file being loaded holds: its objects by path and its references.
  struct Unit {
    std::string label;
    std::unordered_map<std::string, Object*> by_path;
    std::vector<PendingRef> refs;
    std::vector<std::pair<Component*, std::string>> components;  // with JSON pointer
    std::vector<std::pair<Object*, std::string>> deferred;       // with object path
  };

 private:
  Object* build_object(Unit& unit, const nlohmann::json& j, const std::string& pointer,
                       Object* parent, const std::string& parent_path);
  bool build_body(Unit& unit, Object& o, const nlohmann::json& j, const std::string& pointer,
                  const std::string& path, unsigned skip_fields);
  Object* defer_instance(Unit& unit, const nlohmann::json& j, const std::string& pointer,
                         Object* parent, const std::string& name, const std::string& path,
                         const std::string& template_name);
  bool expand_for(Unit& unit, const std::string& ref_path);
  bool apply_object_fields(Object& o, const nlohmann::json& j, const std::string& pointer,
                           unsigned skip_fields = 0);
  bool build_components(Unit& unit, Object& o, const nlohmann::json& list,
                        const std::string& pointer);
  bool finish(Unit& unit);
  std::filesystem::path templates_dir() const;
  // Starts parsing the templates a scene's objects will build (not those that wait).
  void prefetch_scene_templates(const nlohmann::json& objects);
  const nlohmann::json* load_template_doc(std::string_view name, const std::string& pointer);
  bool fail(const std::string& label, const std::string& pointer, const std::string& what);

  World& world_;
  std::string label_;
  std::string error_;
  std::vector<std::string> template_stack_;
  // A scene's inactive template instances that override nothing wait for
  // their first activation: most of a scene's levels are never played in a run.
  bool defer_inactive_ = false;
};

}  // namespace wh
