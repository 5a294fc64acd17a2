/*
 * Builds a temporary content folder in which everything but the gameplay scene is a symlink to the
 * source content. That scene is parsed, its level and tour roots are filled or emptied by
 * set_roots, and the result is written as a real file.
 */
#include "support/playable_content.hpp"

#include <nlohmann/json.hpp>

#include <cstdlib>
#include <fstream>
#include <string>

#include "support/test_world.hpp"

namespace wh::test {
namespace fs = std::filesystem;

namespace {

// Counts by position and needs the name to agree: with prefix Level and first 1, the third child
// is kept only if it is named Level3 and 3 is in the set.
void set_roots(nlohmann::json& root, const std::string& prefix, int first,
               const std::set<int>& playable) {
  int n = first;
  for (nlohmann::json& level : root["children"]) {
    const bool wanted = level["name"] == prefix + std::to_string(n) && playable.count(n);
    ++n;
    const bool has = level.contains("template") || level.contains("children");
    if (wanted && !has) level["children"] = nlohmann::json::array({{{"name", "Content"}}});
    if (!wanted) {
      level.erase("template");
      level.erase("children");
      level.erase("components");
    }
  }
}

}  // namespace

LevelContentFolder::LevelContentFolder(std::set<int> levels, std::set<int> tours) {
  char tmpl[] = "/tmp/wildhaul-test-XXXXXX";
  const char* dir = mkdtemp(tmpl);
  if (!dir) return;
  path_ = dir;
  const fs::path game = content_dir();
  for (const auto& entry : fs::directory_iterator(game))
    if (entry.path().filename() != "scenes")
      fs::create_symlink(entry.path(), path_ / entry.path().filename());
  // A real folder, since writing GamePlay.json through a link to scenes would change the source
  // content.
  fs::create_directories(path_ / "scenes");
  for (const auto& entry : fs::directory_iterator(game / "scenes"))
    if (entry.path().filename() != "GamePlay.json")
      fs::create_symlink(entry.path(), path_ / "scenes" / entry.path().filename());
  std::ifstream in(game / "scenes/GamePlay.json");
  nlohmann::json scene = nlohmann::json::parse(in);
  for (nlohmann::json& root : scene["objects"]) {
    if (root["name"] == "Levels") set_roots(root, "Level", 1, levels);
    if (root["name"] == "Tours") set_roots(root, "Tour", 0, tours);
  }
  std::ofstream(path_ / "scenes/GamePlay.json") << scene.dump();
}

// Removing a symlink leaves its target alone, so the source content survives.
LevelContentFolder::~LevelContentFolder() {
  std::error_code ec;
  if (!path_.empty()) fs::remove_all(path_, ec);
}

const fs::path& content_with_every_level_playable() {
  static const LevelContentFolder content({1, 2, 3, 4, 5, 6, 7, 8, 9, 10}, {0, 1, 2, 3, 4});
  return content.path();
}

}  // namespace wh::test
