#pragma once
// Builds objects from scene and template files.
//
// Everything is built detached first; only when the whole file has loaded,
// every reference has resolved and every component has accepted its settings
// are the objects attached and activated. A bad file is refused whole with
// one message: file, JSON pointer, problem.
#include <nlohmann/json_fwd.hpp>

#include <map>
#include <string>
#include <string_view>
#include <vector>

#include "platform/core/fields.hpp"

namespace wh {

class Component;
class Object;
class World;

class SceneLoader {
 public:
  // A template name stays inside the content's template folder: letters,
  // digits, '_', '-' and '/' between folders; no absolute path, no "..".
  static bool valid_template_name(std::string_view name);

  SceneLoader(World& world, std::string label);

  // Builds the roots of a scene document ({"objects": [...]}); empty on failure.
  bool build_scene(const nlohmann::json& doc, std::vector<Object*>& roots);
  // Builds one template document ({"objects": [one root]}), detached.
  Object* build_template(const nlohmann::json& doc);
  // Hangs a detached object under `parent`.
  static void link(Object* o, Object* parent);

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
    std::map<std::string, Object*, std::less<>> by_path;
    std::vector<PendingRef> refs;
    std::vector<std::pair<Component*, std::string>> components;  // with JSON pointer
  };

 private:
  Object* build_object(Unit& unit, const nlohmann::json& j, const std::string& pointer,
                       Object* parent, const std::string& parent_path);
  bool apply_object_fields(Object& o, const nlohmann::json& j, const std::string& pointer);
  bool build_components(Unit& unit, Object& o, const nlohmann::json& list,
                        const std::string& pointer);
  bool finish(Unit& unit);
  const nlohmann::json* load_template_doc(std::string_view name, const std::string& pointer);
  bool fail(const std::string& label, const std::string& pointer, const std::string& what);

  World& world_;
  std::string label_;
  std::string error_;
  std::vector<std::string> template_stack_;
};

}  // namespace wh
