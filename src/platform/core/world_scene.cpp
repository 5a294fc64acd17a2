// Scenes and templates of the world.
#include <nlohmann/json.hpp>

#include <chrono>
#include <fstream>
#include <sstream>

#include "platform/core/content_json.hpp"
#include "platform/core/log.hpp"
#include "platform/core/scene_loader.hpp"
#include "platform/core/template_docs.hpp"
#include "platform/core/world.hpp"

namespace wh {
namespace {

// Fails only when the file cannot be opened. An empty file gives an empty text and true, which
// leaves the verdict to the parser.
bool read_file(const std::filesystem::path& file, std::string& out) {
  std::ifstream in(file, std::ios::binary);
  if (!in) return false;
  std::stringstream s;
  s << in.rdbuf();
  out = s.str();
  return true;
}

bool parse(std::string_view text, std::string_view label, nlohmann::json& doc, std::string& error) {
  return parse_content_json(text, label, doc, error);
}

void report(const std::string& message, std::string* error) {
  // The message is passed as an argument, so braces in it are not read as format fields.
  Log::error("{}", message);
  if (error) *error = message;
}

}  // namespace

std::filesystem::path World::scene_file(std::string_view name) const {
  return config_.content_dir / "scenes" / (std::string(name) + ".json");
}

std::filesystem::path World::template_file(std::string_view name) const {
  // A '/' in the name leads into a subfolder: "ui/menu" is templates/ui/menu.json.
  return config_.content_dir / "templates" / (std::string(name) + ".json");
}

void World::prefetch_scene(std::string_view name) const {
  TemplateDocs::instance().prefetch_scene(scene_file(name), config_.content_dir / "templates");
}

void World::prefetch_template(std::string_view name) const {
  TemplateDocs::instance().prefetch(config_.content_dir / "templates", name);
}

// -1 when the current name is not in the build order, as can happen after load_scene_text, where
// the label becomes the name.
int World::scene_index() const {
  for (size_t i = 0; i < build_order_.size(); ++i)
    if (build_order_[i] == scene_name_) return int(i);
  return -1;
}

void World::load_scene(std::string_view name) {
  // A second request in the same frame replaces the first.
  pending_scene_ = std::string(name);
  scene_pending_ = true;
}

void World::load_scene(int build_index) {
  if (build_index < 0 || size_t(build_index) >= build_order_.size()) {
    Log::error("no scene at build index {} ({} scenes in the build order)", build_index,
               build_order_.size());
    return;
  }
  load_scene(build_order_[size_t(build_index)]);
}

bool World::load_scene_now(std::string_view name, std::string* error) {
  const auto started = std::chrono::steady_clock::now();
  const std::filesystem::path file = scene_file(name);
  std::string text, message;
  // Read even after a prefetch, because parsed_scene is asked with the text as it is now.
  if (!read_file(file, text)) {
    report(file.string() + ": no such scene file", error);
    return false;
  }
  // The read-ahead may have parsed this very text already; its document is kept there.
  const auto prefetched = TemplateDocs::instance().parsed_scene(file.string(), text);
  nlohmann::json own;
  if (!prefetched && !parse(text, file.string(), own, message)) {
    report(message, error);
    return false;
  }
  const bool ok = replace_scene(prefetched ? prefetched->doc : own, file.string(), name, error);
  // Assigned, not added: this span already covers deferred content built while replace_scene
  // activates the roots. The flag below opens only afterwards, so that time is not counted twice.
  last_load_ms_ =
      std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - started).count();
  load_frame_open_ = ok;
  if (ok) Log::info("scene \"{}\" loaded in {:.1f} ms", name, last_load_ms_);
  return ok;
}

bool World::load_scene_text(std::string_view json_text, std::string_view label,
                            std::string* error) {
  nlohmann::json doc;
  std::string message;
  if (!parse(json_text, label, doc, message)) {
    report(message, error);
    return false;
  }
  return replace_scene(doc, label, label, error);
}

// Builds the new scene completely before touching the old one, so a failed build leaves the
// current scene in place. For a while both are in memory.
bool World::replace_scene(const nlohmann::json& doc, std::string_view label, std::string_view name,
                          std::string* error) {
  SceneLoader loader(*this, std::string(label));
  std::vector<Object*> roots;
  if (!loader.build_scene(doc, roots)) {
    report(loader.error(), error);
    return false;
  }
  // The new roots are not in roots_ yet, so unloading does not reach them.
  unload_scene();
  scene_name_ = std::string(name);
  for (Object* r : roots) {
    roots_.push_back(r);
    release_loaded(r);
  }
  ++layout_version_;
  // Hooks first run here, with all the new roots listed and released from loading, so an awake can
  // already reach the other roots through roots().
  for (Object* r : roots)
    if (r->active_self_ && resolve_object(r->id()) == r) activate_tree(r);
  for_each_system(&System::scene_changed);
  return true;
}

// Null or an object without deferred content counts as success. activate_tree calls this before an
// object's components are refreshed.
bool World::build_deferred(Object* o, std::string* error) {
  if (!o || !o->content_deferred()) return true;
  const auto started = std::chrono::steady_clock::now();
  SceneLoader loader(*this, template_file(o->deferred_template_).string());
  const bool ok = loader.build_deferred(o);
  ++layout_version_;
  if (!ok) report(loader.error(), error);
  // During the first frame after a load, the time spent here is added to that load's figure.
  if (load_frame_open_)
    last_load_ms_ +=
        std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - started)
            .count();
  return ok;
}

bool World::build_all_deferred(std::string* error) {
  bool ok = true;
  std::vector<Object*> stack(roots_.rbegin(), roots_.rend());
  while (!stack.empty()) {
    Object* o = stack.back();
    stack.pop_back();
    // Goes on after a failure; passing null from then on keeps the first message in error.
    if (o->content_deferred() && !build_deferred(o, ok ? error : nullptr)) ok = false;
    // Read after the build, so deferred instances inside the new content are reached too.
    stack.insert(stack.end(), o->children_.rbegin(), o->children_.rend());
  }
  return ok;
}

// Ends the loading state of a whole tree without running hooks. active_ is cleared because
// activate_tree passes over children that already have it set.
void World::release_loaded(Object* root) {
  std::vector<Object*> stack{root};
  while (!stack.empty()) {
    Object* o = stack.back();
    stack.pop_back();
    o->loading_ = false;
    o->active_ = false;
    stack.insert(stack.end(), o->children_.begin(), o->children_.end());
  }
}

Object* World::instantiate(std::string_view template_name, Object* parent, std::string* error) {
  // Checked before a path is made from the name, so that it cannot lead out of the templates
  // folder.
  if (!SceneLoader::valid_template_name(template_name)) {
    report("no template named '" + std::string(template_name) +
               "': a template name is letters, digits, '_', '-' and '/' (no absolute path, no "
               "'..')",
           error);
    return nullptr;
  }
  const std::filesystem::path file = template_file(template_name);
  std::string text, message;
  if (!read_file(file, text)) {
    report(file.string() + ": no such template", error);
    return nullptr;
  }
  nlohmann::json doc;
  if (!parse(text, file.string(), doc, message)) {
    report(message, error);
    return nullptr;
  }
  SceneLoader loader(*this, file.string());
  Object* o = loader.build_template(doc);
  if (!o) {
    report(loader.error(), error);
    return nullptr;
  }
  // Placed in the tree before activation, so that awake finds the parent in place.
  if (parent)
    SceneLoader::link(o, parent);
  else
    roots_.push_back(o);
  ++layout_version_;
  release_loaded(o);
  // Under an inactive parent the object stays silent; activating the parent later reaches it
  // through activate_tree.
  if (o->active_self_ && (!parent || parent->active_)) activate_tree(o);
  return o;
}

void World::unload_scene() {
  // The roots that go leave the list first (see destroy_now).
  std::vector<Object*> roots;
  roots.swap(roots_);
  // Persistent roots are back in the list before any teardown, so hooks of the dying objects can
  // still find them.
  for (Object* r : roots)
    if (r->persistent_) roots_.push_back(r);
  for (Object* r : roots)
    if (!r->persistent_ && resolve_object(r->id()) == r) destroy_now(r);
  // Finishes what was queued before the unload and what the teardown hooks queued.
  flush_destroyed();
  // Called again because flush_destroyed purges only when something was queued, while the roots
  // above were destroyed directly.
  purge_dead_hosts();
}

// Drops the sequences and delayed calls whose host component no longer resolves. Each coroutine
// must be destroyed before its entry is erased, since the entry holds only a plain handle.
void World::purge_dead_hosts() {
  for (SequenceEntry& s : sequences_)
    if (s.handle && !resolve_component(s.host)) {
      s.handle.destroy();
      s.handle = {};
    }
  std::erase_if(sequences_, [](const SequenceEntry& s) { return !s.handle; });
  std::erase_if(invokes_, [this](const InvokeEntry& e) { return !resolve_component(e.target); });
}

}  // namespace wh

#include "platform/core/state_writer.hpp"

namespace wh {
std::string World::dump_json() const {
  return StateWriter::dump_json(*this);
}
uint64_t World::state_hash() const {
  return StateWriter::hash(*this);
}
}  // namespace wh
