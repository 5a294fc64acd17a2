#include "flow/loading_scene.hpp"

#include <string>

#include "flow/level_content.hpp"
#include "platform/core/world.hpp"

namespace wh {

WH_REGISTER_COMPONENT(LoadingScene)

void LoadingScene::start() {
  world().clock().set_time_scale(1);
  // The files of the gameplay scene and of the level it will play are read while the
  // count runs.
  world().prefetch_scene(LevelContent::SCENE);
  LevelContent::prefetch_played(world());
  LevelContent::prepare_clips();
  CountLoad();
}

void LoadingScene::CountLoad() {
  if (Text* label = countText.get()) label->text = std::to_string(count);
  if (count == 100) {
    world().load_scene("GamePlay");
    return;
  }
  ++count;
  invoke("CountLoad", 0.01f);
}

}  // namespace wh
