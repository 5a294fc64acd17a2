/*
 * Works out from the gameplay scene's JSON which level roots have something in them, and which
 * template each one names. read() goes through the top-level objects and lets collect() fill the
 * two name lists and the template map. of() keeps one result per world, and the playable and
 * template questions are then plain name lookups in it. A file that cannot be read gives an empty
 * result, so callers see no playable level rather than an error.
 */
#include "flow/level_content.hpp"

#include <nlohmann/json.hpp>

#include <algorithm>
#include <fstream>
#include <map>

#include "flow/preferences.hpp"
#include "platform/audio/clip_library.hpp"
#include "platform/core/log.hpp"
#include "platform/core/object.hpp"
#include "platform/core/world.hpp"

namespace wh {
namespace {

bool non_empty(const nlohmann::json& o, const char* key) {
  auto it = o.find(key);
  return it != o.end() && it->is_array() && !it->empty();
}

// A "template" key of any type counts as content, while collect() records the template only when
// it is a string.
bool holds_content(const nlohmann::json& root) {
  return root.is_object() && (root.contains("template") || non_empty(root, "children") ||
                              non_empty(root, "components"));
}

void collect(const nlohmann::json& root, std::vector<std::string>& out,
             std::map<std::string, std::string>& templates) {
  auto children = root.find("children");
  if (children == root.end() || !children->is_array()) return;
  for (const nlohmann::json& c : *children) {
    if (!holds_content(c) || !c.contains("name") || !c["name"].is_string()) continue;
    out.push_back(c["name"].get<std::string>());
    // Story and tour roots share this map; the "Level" and "Tour" prefixes of the lookup names
    // keep them apart.
    if (auto t = c.find("template"); t != c.end() && t->is_string())
      templates[out.back()] = t->get<std::string>();
  }
}

std::string find_or_empty(const std::map<std::string, std::string>& m, const std::string& k) {
  auto it = m.find(k);
  return it == m.end() ? std::string() : it->second;
}

bool contains(const std::vector<std::string>& names, const std::string& name) {
  return std::find(names.begin(), names.end(), name) != names.end();
}

}  // namespace

LevelContent LevelContent::read(const std::filesystem::path& scene_file) {
  LevelContent content;
  std::ifstream in(scene_file, std::ios::binary);
  if (!in) {
    Log::warning("level content: cannot read {}", scene_file.string());
    return content;
  }
  // With exceptions turned off, malformed JSON comes back as a discarded value, which the next
  // test turns into empty content.
  const nlohmann::json doc = nlohmann::json::parse(in, nullptr, false);
  if (doc.is_discarded() || !doc.contains("objects") || !doc["objects"].is_array()) {
    Log::warning("level content: {} is not a scene file", scene_file.string());
    return content;
  }
  for (const nlohmann::json& root : doc["objects"]) {
    if (!root.is_object() || !root.contains("name") || !root["name"].is_string()) continue;
    const std::string& name = root["name"].get_ref<const std::string&>();
    if (name == LEVELS_ROOT) collect(root, content.story_, content.templates_);
    if (name == TOURS_ROOT) collect(root, content.tours_, content.templates_);
  }
  return content;
}

const LevelContent& LevelContent::of(World& world) {
  // One reading per world: the content folder does not change during a run.
  static std::map<uint64_t, LevelContent> cache;
  // An empty result is cached too, so a failed read is not tried again for that world. Clearing
  // the cache ends the references handed out for earlier worlds.
  auto it = cache.find(world.serial());
  if (it == cache.end()) {
    if (cache.size() > 8) cache.clear();  // tests make many worlds, one at a time
    it = cache.emplace(world.serial(), read(world.scene_file(SCENE))).first;
  }
  return it->second;
}

bool LevelContent::story_playable(int level) const {
  return contains(story_, story_root_name(level));
}

bool LevelContent::tour_playable(int tour) const {
  return contains(tours_, tour_root_name(tour));
}

int LevelContent::last_playable_story() const {
  // Counting stops at the first gap: with Level1, Level2 and Level4 filled the result is 2.
  int level = 0;
  while (story_playable(level + 1)) ++level;
  return level;
}

std::string LevelContent::story_template(int level) const {
  return find_or_empty(templates_, story_root_name(level));
}

std::string LevelContent::tour_template(int tour) const {
  return find_or_empty(templates_, tour_root_name(tour));
}

// Mode 0 looks up the stored story level and any other mode the stored tour. A level that names no
// template has nothing to read ahead.
void LevelContent::prefetch_played(World& world) {
  const Preferences& prefs = Preferences::Instance();
  const LevelContent& content = of(world);
  const std::string name = prefs.Mode() == 0 ? content.story_template(prefs.Level())
                                             : content.tour_template(prefs.CurTourLevel());
  if (!name.empty()) world.prefetch_template(name);
}

void LevelContent::prepare_clips() {
  for (const char* clip : {"music", "engine", "turbo"}) ClipLibrary::instance().prepare(clip);
}

// A root whose content is deferred may have no children yet, so it is accepted before it is built.
bool LevelContent::holds_content(const Object& root) {
  return !root.children().empty() || !root.components().empty() || root.content_deferred();
}

}  // namespace wh
