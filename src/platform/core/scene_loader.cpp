/*
 * Turns scene and template JSON into object trees, resolving references once the objects exist.
 * build_object makes each entry, either new or through an inner loader for its template, and
 * build_body then adds fields, components and children. Each file has its own Unit, which finish()
 * uses to resolve references by path and then check the components. In a scene, inactive instances
 * without content of their own become empty placeholders that build_deferred fills later, or
 * expand_for fills at once when a reference points inside. The first failure is kept in error_,
 * and what was built is discarded.
 */
#include "platform/core/scene_loader.hpp"

#include <nlohmann/json.hpp>

#include <cctype>
#include <cmath>
#include <filesystem>
#include <limits>
#include <set>
#include <utility>

#include "platform/core/content_json.hpp"
#include "platform/core/json_field_reader.hpp"
#include "platform/core/log.hpp"
#include "platform/core/template_docs.hpp"
#include "platform/core/world.hpp"

namespace wh {
namespace {

using json = nlohmann::json;

// apply_object_fields refuses a key that is not listed here. A new field that an instance may
// override also needs a bit in FieldBits and a line in own_fields.
const std::set<std::string, std::less<>> OBJECT_KEYS = {
    "name",     "tag",   "layer",    "active",     "position",
    "rotation", "scale", "template", "components", "children"};

constexpr const char* BAD_TEMPLATE_NAME =
    "expected a template name of letters, digits, '_', '-' and '/' (no absolute path, no '..')";

bool read_float(const json& j, float& out) {
  if (!j.is_number()) return false;
  const double d = j.get<double>();
  // The negated comparison also refuses NaN, and a number such as 1e39 is refused here because it
  // does not fit a float.
  if (!(std::fabs(d) <= double(std::numeric_limits<float>::max()))) return false;
  out = float(d);
  return true;
}

// A single number fills all three axes, so 2 reads as (2, 2, 2). A bad element can leave out
// partly written, so callers must not use it after false.
bool read_vec3(const json& j, Vec3& out) {
  float f = 0;
  if (read_float(j, f)) {
    out = Vec3(f);
    return true;
  }
  if (!j.is_array() || j.size() != 3) return false;
  for (size_t i = 0; i < 3; ++i) {
    if (!read_float(j[i], f)) return false;
    out[int(i)] = f;
  }
  return true;
}

// An instance that is inactive and adds nothing of its own can wait: until it
// is activated nothing runs below it, and no reference of its file reaches
// into it unless finish() finds one (and then builds it).
bool deferrable(const json& j) {
  // A missing "active" means active, so only an explicit false lets an instance wait.
  auto a = j.find("active");
  return a != j.end() && a->is_boolean() && !a->get<bool>() && !j.contains("components") &&
         !j.contains("children");
}

// Presence counts, not the value: an entry with "tag" and "position" gives 1 | 8 = 9, even if both
// equal the template's values.
unsigned own_fields(const json& j) {
  unsigned bits = 0;
  if (j.contains("tag")) bits |= SceneLoader::TAG;
  if (j.contains("layer")) bits |= SceneLoader::LAYER;
  if (j.contains("active")) bits |= SceneLoader::ACTIVE;
  if (j.contains("position")) bits |= SceneLoader::POSITION;
  if (j.contains("rotation")) bits |= SceneLoader::ROTATION;
  if (j.contains("scale")) bits |= SceneLoader::SCALE;
  return bits;
}

}  // namespace

bool SceneLoader::valid_template_name(std::string_view name) {
  if (name.empty() || name.front() == '/' || name.back() == '/' ||
      name.find("..") != std::string_view::npos || name.find("//") != std::string_view::npos)
    return false;
  // isalnum needs a value in the unsigned char range; a plain char may be negative for bytes above
  // 127.
  for (char c : name)
    if (!(std::isalnum(static_cast<unsigned char>(c)) || c == '_' || c == '-' || c == '/'))
      return false;
  return true;
}

SceneLoader::SceneLoader(World& world, std::string label)
    : world_(world), label_(std::move(label)) {}

bool SceneLoader::fail(const std::string& label, const std::string& pointer,
                       const std::string& what) {
  // Only the first problem is kept, so an outer failure cannot hide the cause. The false result
  // lets callers fail and return in one statement.
  if (error_.empty())
    error_ = label + ": " + (pointer.empty() ? std::string("/") : pointer) + ": " + what;
  return false;
}

void SceneLoader::discard(World& world, Object* o) {
  world.destroy_now(o);
}

bool SceneLoader::build_scene(const json& doc, std::vector<Object*>& roots) {
  if (!doc.is_object()) return fail(label_, "", "expected an object with \"objects\"");
  for (auto it = doc.begin(); it != doc.end(); ++it)
    if (it.key() != "objects") return fail(label_, "/" + it.key(), "unknown key");
  auto objs = doc.find("objects");
  if (objs == doc.end() || !objs->is_array())
    return fail(label_, "/objects", "expected an array of objects");
  Unit unit;
  unit.label = label_;
  // Only a scene's own loader defers. The inner loaders made for templates leave this off, so
  // nested instances are built in full with their template.
  defer_inactive_ = true;
  prefetch_scene_templates(*objs);
  for (size_t i = 0; i < objs->size(); ++i) {
    Object* o = build_object(unit, (*objs)[i], "/objects/" + std::to_string(i), nullptr, "");
    // A root that fails has already been discarded by build_object, so roots holds only finished
    // ones, which the error branch below destroys.
    if (!o) break;
    roots.push_back(o);
  }
  if (error_.empty()) finish(unit);
  if (!error_.empty()) {
    for (Object* r : roots) discard(world_, r);
    roots.clear();
    return false;
  }
  return true;
}

// Unlike Object::set_parent, this neither detaches from an old parent nor keeps the world pose nor
// activates. The object must therefore have no parent yet, and its local pose is read as relative
// to the new one.
void SceneLoader::link(Object* o, Object* parent) {
  o->parent_ = parent;
  o->node_.set_parent_node(&parent->node_);
  parent->children_.push_back(o);
}

Object* SceneLoader::build_template(const json& doc) {
  Unit unit;
  unit.label = label_;
  // operator[] on a const json needs an existing key, so contains() has to be tested first.
  const json* objs = doc.is_object() && doc.contains("objects") ? &doc["objects"] : nullptr;
  if (!objs || !objs->is_array() || objs->size() != 1) {
    fail(label_, "/objects", "a template holds exactly one root object");
    return nullptr;
  }
  Object* o = build_object(unit, (*objs)[0], "/objects/0", nullptr, "");
  if (o && error_.empty()) finish(unit);
  if (!error_.empty()) {
    if (o) discard(world_, o);
    return nullptr;
  }
  return o;
}

bool SceneLoader::waits_for_activation(const json& entry) {
  return deferrable(entry);
}

void SceneLoader::forget_parsed_templates() {
  TemplateDocs::instance().forget();
}

std::filesystem::path SceneLoader::templates_dir() const {
  return world_.config().content_dir / "templates";
}

// Walks the entries with an explicit stack and requests each template that will be built now.
// Malformed entries are passed over here, because build_object reports them with their pointer.
void SceneLoader::prefetch_scene_templates(const json& objects) {
  std::vector<const json*> stack{&objects};
  while (!stack.empty()) {
    const json* j = stack.back();
    stack.pop_back();
    if (j->is_array()) {
      for (const json& x : *j) stack.push_back(&x);
      continue;
    }
    if (!j->is_object()) continue;
    if (auto t = j->find("template"); t != j->end() && t->is_string() && !deferrable(*j))
      TemplateDocs::instance().prefetch(templates_dir(), t->get_ref<const std::string&>());
    if (auto k = j->find("children"); k != j->end()) stack.push_back(&*k);
  }
}

const json* SceneLoader::load_template_doc(std::string_view name, const std::string& pointer) {
  const json* doc = nullptr;
  std::string error;
  switch (TemplateDocs::instance().get(templates_dir(), name, doc, error)) {
    case TemplateDocs::Status::OK:
      return doc;
    case TemplateDocs::Status::MISSING:
      fail(label_, pointer,
           "no template '" + std::string(name) + "' (" + world_.template_file(name).string() + ")");
      return nullptr;
    case TemplateDocs::Status::BAD:
      // The message for a bad document comes ready from TemplateDocs, so this file's label and
      // pointer are not added.
      if (error_.empty()) error_ = error;
      return nullptr;
  }
  return nullptr;
}

// Fields named in skip are still validated, only not stored. With POSITION set, a malformed
// "position" in a template fails the build, while a good one leaves the instance's position alone.
bool SceneLoader::apply_object_fields(Object& o, const json& j, const std::string& pointer,
                                      unsigned skip) {
  for (auto it = j.begin(); it != j.end(); ++it)
    if (!OBJECT_KEYS.count(it.key())) return fail(label_, pointer + "/" + it.key(), "unknown key");
  if (auto t = j.find("tag"); t != j.end()) {
    if (!t->is_string()) return fail(label_, pointer + "/tag", "expected a text");
    if (!(skip & TAG)) o.tag_ = t->get<std::string>();
  }
  if (auto l = j.find("layer"); l != j.end()) {
    if (!l->is_number_integer() || l->get<std::int64_t>() < 0 || l->get<std::int64_t>() > 31)
      return fail(label_, pointer + "/layer", "expected a layer from 0 to 31");
    if (!(skip & LAYER)) o.layer_ = l->get<int>();
  }
  if (auto a = j.find("active"); a != j.end()) {
    if (!a->is_boolean()) return fail(label_, pointer + "/active", "expected true or false");
    // Written directly rather than through set_active, since activation has to wait until the
    // whole file is accepted.
    if (!(skip & ACTIVE)) o.active_self_ = a->get<bool>();
  }
  Vec3 v;
  if (auto p = j.find("position"); p != j.end()) {
    if (!read_vec3(*p, v)) return fail(label_, pointer + "/position", "expected [x, y, z]");
    if (!(skip & POSITION)) o.node_.set_local_position(v);
  }
  if (auto r = j.find("rotation"); r != j.end()) {
    if (!read_vec3(*r, v))
      return fail(label_, pointer + "/rotation", "expected Euler degrees [x, y, z]");
    if (!(skip & ROTATION)) o.node_.set_local_euler(v);
  }
  if (auto s = j.find("scale"); s != j.end()) {
    if (!read_vec3(*s, v))
      return fail(label_, pointer + "/scale", "expected [x, y, z] or a number");
    if (!(skip & SCALE)) o.node_.set_local_scale(v);
  }
  return true;
}

// Returns null with error_ set on failure. The path made from parent_path is the key by which
// references find the object, which is why a name may not contain '/' and siblings may not share
// one.
Object* SceneLoader::build_object(Unit& unit, const json& j, const std::string& pointer,
                                  Object* parent, const std::string& parent_path) {
  if (!j.is_object()) {
    fail(unit.label, pointer, "expected an object");
    return nullptr;
  }
  auto name_it = j.find("name");
  if (name_it == j.end() || !name_it->is_string() || name_it->get<std::string>().empty() ||
      name_it->get<std::string>().find('/') != std::string::npos) {
    fail(unit.label, pointer + "/name", "expected a name without '/'");
    return nullptr;
  }
  const std::string name = name_it->get<std::string>();
  const std::string path = parent_path.empty() ? name : parent_path + "/" + name;
  if (unit.by_path.count(path)) {
    fail(unit.label, pointer + "/name", "duplicate object path '" + path + "'");
    return nullptr;
  }

  Object* o = nullptr;
  if (auto t = j.find("template"); t != j.end()) {
    if (!t->is_string()) {
      fail(unit.label, pointer + "/template", "expected a template name");
      return nullptr;
    }
    const std::string tname = t->get<std::string>();
    if (!valid_template_name(tname)) {
      fail(unit.label, pointer + "/template", BAD_TEMPLATE_NAME);
      return nullptr;
    }
    // Holds the templates being expanded around this entry. If a contains b and b contains a, the
    // second a is found here instead of recursing without end.
    for (const std::string& open : template_stack_)
      if (open == tname) {
        fail(unit.label, pointer + "/template", "template '" + tname + "' contains itself");
        return nullptr;
      }
    if (defer_inactive_ && deferrable(j))
      return defer_instance(unit, j, pointer, parent, name, path, tname);
    const json* doc = load_template_doc(tname, pointer + "/template");
    if (!doc) return nullptr;
    template_stack_.push_back(tname);
    // The inner loader has its own label and Unit, so errors point into the template's file and
    // the template's references resolve only within it. It copies the stack to go on detecting
    // cycles.
    SceneLoader inner(world_, world_.template_file(tname).string());
    inner.template_stack_ = template_stack_;
    o = inner.build_template(*doc);
    template_stack_.pop_back();
    if (!o) {
      if (error_.empty()) error_ = inner.error_;
      return nullptr;
    }
    if (parent) link(o, parent);
    // Renamed only after the inner finish(), so references inside the template could still use its
    // root's original name.
    o->name_ = name;
    // The instance's own subtree is reachable from this file by its new name.
    std::vector<std::pair<Object*, std::string>> stack{{o, path}};
    // Done before build_body, so a child entry repeating a template child's name fails as a
    // duplicate. An instance "Door" whose template has a child "Handle" registers "Door" and
    // "Door/Handle".
    while (!stack.empty()) {
      auto [x, p] = stack.back();
      stack.pop_back();
      unit.by_path[p] = x;
      for (Object* c : x->children_) stack.push_back({c, p + "/" + c->name_});
    }
  } else {
    o = world_.new_object(name);
    o->loading_ = true;
    if (parent) link(o, parent);
    unit.by_path[path] = o;
  }

  // A failed child stays linked to its parent and goes when the enclosing build is discarded; only
  // an object without a parent is discarded here.
  if (!build_body(unit, *o, j, pointer, path, 0))
    return parent ? nullptr : (discard(world_, o), nullptr);
  return o;
}

bool SceneLoader::build_body(Unit& unit, Object& o, const json& j, const std::string& pointer,
                             const std::string& path, unsigned skip_fields) {
  if (!apply_object_fields(o, j, pointer, skip_fields)) return false;
  if (auto comps = j.find("components"); comps != j.end()) {
    if (!build_components(unit, o, *comps, pointer + "/components")) return false;
  }
  if (auto kids = j.find("children"); kids != j.end()) {
    if (!kids->is_array())
      return fail(unit.label, pointer + "/children", "expected an array of objects");
    for (size_t i = 0; i < kids->size(); ++i) {
      if (!build_object(unit, (*kids)[i], pointer + "/children/" + std::to_string(i), &o, path))
        return false;
    }
  }
  return true;
}

Object* SceneLoader::defer_instance(Unit& unit, const json& j, const std::string& pointer,
                                    Object* parent, const std::string& name,
                                    const std::string& path, const std::string& template_name) {
  const std::filesystem::path file = world_.template_file(template_name);
  std::error_code ec;
  // Checking the file now makes a missing template fail the scene at load. Errors inside the file
  // show up only when the content is built.
  if (!std::filesystem::is_regular_file(file, ec)) {
    fail(label_, pointer + "/template",
         "no template '" + template_name + "' (" + file.string() + ")");
    return nullptr;
  }
  Object* o = world_.new_object(name);
  o->loading_ = true;
  if (parent) link(o, parent);
  unit.by_path[path] = o;
  o->deferred_template_ = template_name;
  // Remembers what the scene set, so the template's root cannot overwrite it when build_deferred
  // runs.
  o->deferred_own_fields_ = own_fields(j);
  unit.deferred.push_back({o, path});
  if (!apply_object_fields(*o, j, pointer)) return parent ? nullptr : (discard(world_, o), nullptr);
  return o;
}

bool SceneLoader::build_deferred(Object* o) {
  // Cleared before building, so content_deferred() is false from here on and a failed build is not
  // tried again.
  const std::string tname = std::exchange(o->deferred_template_, std::string());
  template_stack_ = {tname};
  const json* doc = load_template_doc(tname, "/");
  if (!doc) return false;
  const json* objs = doc->is_object() && doc->contains("objects") ? &(*doc)["objects"] : nullptr;
  if (!objs || !objs->is_array() || objs->size() != 1)
    return fail(label_, "/objects", "a template holds exactly one root object");
  const json& root = (*objs)[0];
  if (!root.is_object()) return fail(label_, "/objects/0", "expected an object");
  auto name_it = root.find("name");
  if (name_it == root.end() || !name_it->is_string() || name_it->get<std::string>().empty() ||
      name_it->get<std::string>().find('/') != std::string::npos)
    return fail(label_, "/objects/0/name", "expected a name without '/'");
  // build_body accepts the "template" key but does not expand it, so the nested content would be
  // left out silently.
  if (root.contains("template"))
    return fail(label_, "/objects/0/template",
                "the root of a template that waits for its activation cannot be an instance");

  Unit unit;
  unit.label = label_;
  const std::string path = name_it->get<std::string>();
  // The object is registered under the template root's name, not its own, because the template's
  // references are written with that name.
  unit.by_path[path] = o;
  const bool was_loading = o->loading_;
  // Everything past these counts was made by this build. If one component existed and two were
  // added, a failure removes just the last two.
  const size_t kids_before = o->children_.size(), comps_before = o->components_.size();
  // Keeps attach from refreshing components before their fields are read and their references
  // resolved.
  o->loading_ = true;
  // What the instance set for itself stays; the live active flag is the object's own.
  const bool ok =
      build_body(unit, *o, root, "/objects/0", path, o->deferred_own_fields_ | ACTIVE) &&
      finish(unit);
  if (!ok) {
    // A copy, so that discarding a child cannot disturb the loop if children_ changes.
    std::vector<Object*> built(o->children_.begin() + std::ptrdiff_t(kids_before),
                               o->children_.end());
    for (Object* c : built) discard(world_, c);
    while (o->components_.size() > comps_before) {
      Component* c = o->components_.back().get();
      c->destroying_ = true;
      world_.finish_component(c);
      o->components_.pop_back();
    }
  }
  o->loading_ = was_loading;
  // If the object was already live, no outer load will release the new content, so it is done
  // here. If it was still loading, the content waits with the rest of its file.
  if (!was_loading) {
    for (size_t i = kids_before; i < o->children_.size(); ++i)
      world_.release_loaded(o->children_[i]);
    for (size_t i = comps_before; i < o->components_.size(); ++i)
      world_.refresh_component(o->components_[i].get());
  }
  return ok;
}

// Builds the placeholder that a reference points into. False with an empty error_ means that no
// placeholder covers the path; false with a message means that its build failed.
bool SceneLoader::expand_for(Unit& unit, const std::string& ref_path) {
  for (auto& [o, path] : unit.deferred) {
    // The '/' test stops partial names from matching: for a placeholder "Level2", "Level2/Door"
    // has '/' at index 6 and matches, while "Level20/Door" has '0' there and does not.
    if (!o->content_deferred() || ref_path.size() <= path.size() ||
        ref_path.compare(0, path.size(), path) != 0 || ref_path[path.size()] != '/')
      continue;
    SceneLoader inner(world_, world_.template_file(o->deferred_template_).string());
    if (!inner.build_deferred(o)) {
      if (error_.empty()) error_ = inner.error_;
      return false;
    }
    std::vector<std::pair<Object*, std::string>> stack{{o, path}};
    while (!stack.empty()) {
      auto [x, p] = stack.back();
      stack.pop_back();
      unit.by_path[p] = x;
      for (Object* c : x->children_) stack.push_back({c, p + "/" + c->name_});
    }
    // One expansion is enough, since the inner loader defers nothing and the whole subtree is now
    // registered.
    return true;
  }
  return false;
}

bool SceneLoader::build_components(Unit& unit, Object& o, const json& list,
                                   const std::string& pointer) {
  if (!list.is_array()) return fail(unit.label, pointer, "expected an array of components");
  static const std::set<std::string, std::less<>> RESERVED = {"type", "enabled"};
  for (size_t i = 0; i < list.size(); ++i) {
    const std::string p = pointer + "/" + std::to_string(i);
    const json& cj = list[i];
    if (!cj.is_object() || !cj.contains("type") || !cj["type"].is_string())
      return fail(unit.label, p, "expected a component with a \"type\"");
    const std::string tname = cj["type"].get<std::string>();
    const TypeInfo* type = ComponentRegistry::find(tname);
    if (!type) return fail(unit.label, p + "/type", "unknown component type '" + tname + "'");
    // The object is still marked as loading, so the component is registered but not refreshed
    // until its settings are in place.
    Component* c = o.add_component(*type);
    if (!c) return fail(unit.label, p + "/type", "component type '" + tname + "' cannot be made");
    if (auto e = cj.find("enabled"); e != cj.end()) {
      if (!e->is_boolean()) return fail(unit.label, p + "/enabled", "expected true or false");
      c->enabled_ = e->get<bool>();
    }
    JsonFieldReader reader(cj, p, unit);
    Fields fields(reader);
    c->describe(fields);
    if (!reader.error().empty()) return fail(unit.label, reader.error_pointer(), reader.error());
    // Must follow describe(), which shows the reader the fields the component has. "type" and
    // "enabled" are handled here, so they are exempt.
    const std::string unknown = reader.first_unknown(RESERVED);
    if (!unknown.empty()) return fail(unit.label, p + "/" + unknown, "unknown field of " + tname);
    unit.components.push_back({c, p});
  }
  return true;
}

// References are resolved before any check() runs, so a component can judge its settings with its
// references filled in. This needs every object of the file to exist, which also lets references
// point forward.
bool SceneLoader::finish(Unit& unit) {
  for (const PendingRef& r : unit.refs) {
    auto it = unit.by_path.find(r.path);
    // The lookup is repeated after an expansion because expand_for adds entries to by_path, and
    // the old iterator still stands for not found.
    if (it == unit.by_path.end() && expand_for(unit, r.path)) it = unit.by_path.find(r.path);
    // Separates a placeholder that failed to build, whose message is kept, from a path that does
    // not exist.
    if (!error_.empty()) return false;
    if (it == unit.by_path.end())
      return fail(unit.label, r.pointer, "no object '" + r.path + "' in this file");
    Object* o = it->second;
    if (r.target.object) {
      r.target.object->set_id(o->id());
      continue;
    }
    Component* found = nullptr;
    // With several matching components, the one attached first is taken.
    for (auto& c : o->components_)
      if (r.target.matches(c.get())) {
        found = c.get();
        break;
      }
    if (!found)
      return fail(unit.label, r.pointer,
                  "'" + r.path + "' has no component " + std::string(r.target.type_name));
    *r.target.component = found->id();
  }
  for (auto& [c, pointer] : unit.components) {
    // An empty text means the component accepts its settings; the first complaint refuses the
    // whole file.
    const std::string problem = c->check();
    if (!problem.empty()) return fail(unit.label, pointer, problem);
  }
  return true;
}

}  // namespace wh
