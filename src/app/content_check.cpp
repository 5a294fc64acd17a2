/*
 * Loads the input map and then test-builds the ad and sound templates, stopping at the first
 * failure with its message in `error`. Each template is read, parsed and built in the given world,
 * then discarded, so a fault in any of these steps shows up here.
 */
#include "app/content_check.hpp"

#include <fstream>
#include <nlohmann/json.hpp>
#include <sstream>

#include "ads/ads_manager.hpp"
#include "flow/sound_manager.hpp"
#include "platform/core/content_json.hpp"
#include "platform/core/scene_loader.hpp"
#include "platform/core/world.hpp"
#include "platform/input/input_map.hpp"

namespace wh {
namespace {

// Builds the template as an instance would be built, without waking it, and
// removes it again.
bool check_template(World& world, const char* name, std::string& error) {
  const std::filesystem::path file = world.template_file(name);
  std::ifstream in(file, std::ios::binary);
  if (!in) {
    error = file.string() + ": no such template";
    return false;
  }
  std::stringstream text;
  text << in.rdbuf();
  nlohmann::json doc;
  if (!parse_content_json(text.str(), file.string(), doc, error)) return false;
  SceneLoader loader(world, file.string());
  Object* built = loader.build_template(doc);
  if (!built) {
    error = loader.error();
    return false;
  }
  SceneLoader::discard(world, built);
  return true;
}

}  // namespace

bool check_required_content(World& world, std::string& error) {
  InputMap map;
  // The map is a local that is dropped on return: only whether it loads matters here.
  if (!InputMap::load(world.config().content_dir / "input.json", map, &error)) return false;
  // Taking the names from the managers' own constants keeps this list in step when one of them
  // changes.
  for (const char* name : {AdsManager::TEMPLATE, SoundManager::TEMPLATE})
    if (!check_template(world, name, error)) return false;
  return true;
}

}  // namespace wh
