#include "support/playable_content.hpp"

#include <nlohmann/json.hpp>

#include <cstdlib>
#include <fstream>

#include "support/test_world.hpp"

namespace wh::test {
namespace fs = std::filesystem;

namespace {

class PlayableContent {
 public:
  PlayableContent() {
    char tmpl[] = "/tmp/wildhaul-test-XXXXXX";
    const char* dir = mkdtemp(tmpl);
    path_ = dir ? fs::path(dir) : fs::path();
    if (path_.empty()) return;
    const fs::path game = content_dir();
    for (const auto& entry : fs::directory_iterator(game))
      if (entry.path().filename() != "scenes")
        fs::create_symlink(entry.path(), path_ / entry.path().filename());
    fs::create_directories(path_ / "scenes");
    for (const auto& entry : fs::directory_iterator(game / "scenes"))
      if (entry.path().filename() != "GamePlay.json")
        fs::create_symlink(entry.path(), path_ / "scenes" / entry.path().filename());
    std::ifstream in(game / "scenes/GamePlay.json");
    nlohmann::json scene = nlohmann::json::parse(in);
    for (nlohmann::json& root : scene["objects"])
      if (root["name"] == "Levels" || root["name"] == "Tours")
        for (nlohmann::json& level : root["children"])
          if (!level.contains("template") && !level.contains("children"))
            level["children"] = nlohmann::json::array({{{"name", "Content"}}});
    std::ofstream(path_ / "scenes/GamePlay.json") << scene.dump();
  }
  ~PlayableContent() {
    std::error_code ec;
    if (!path_.empty()) fs::remove_all(path_, ec);
  }
  const fs::path& path() const { return path_; }

 private:
  fs::path path_;
};

}  // namespace

const fs::path& content_with_every_level_playable() {
  static const PlayableContent content;
  return content.path();
}

}  // namespace wh::test
