#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <string>

#include "flow/loading_scene.hpp"
#include "support/test_world.hpp"

namespace wh::test {
namespace {

TEST(LoadingScene, CountsToOneHundredThenLoadsTheGameplayScene) {
  // A content folder of this run's own whose gameplay scene is one empty object.
  std::string pattern = (std::filesystem::temp_directory_path() / "wh-loading-XXXXXX").string();
  ASSERT_NE(mkdtemp(pattern.data()), nullptr);
  const std::filesystem::path content = pattern;
  std::filesystem::create_directories(content / "scenes");
  std::ofstream(content / "scenes/GamePlay.json") << R"({"objects": [{"name": "Level"}]})";
  TestWorld w(1, content);
  w->clock().set_time_scale(0);  // left paused by a level: the loading screen resets it
  w.load(R"({"objects": [{"name": "Loader", "components": [
      {"type": "LoadingScene", "countText": "Loader/Count"}],
    "children": [{"name": "Count", "components": [{"type": "Text"}]}]}]})");
  Text* label = w.get("Count")->get_component<Text>();
  std::vector<int> seen;
  int frames = 0;
  while (frames < 140 && w->scene_name() == "test-scene") {
    w.step();
    ++frames;
    if (w->scene_name() == "test-scene") seen.push_back(std::stoi(label->text));
  }
  EXPECT_FLOAT_EQ(w->clock().time_scale(), 1.0f);
  ASSERT_EQ(seen.size(), 100u);
  for (size_t i = 0; i < seen.size(); ++i) EXPECT_EQ(seen[i], int(i)) << "one step a frame";
  // The frame that shows 100 also asks for the gameplay scene, which replaces
  // this one at its end.
  EXPECT_EQ(frames, 101);
  EXPECT_EQ(w->scene_name(), "GamePlay");
  std::filesystem::remove_all(content);
}

}  // namespace
}  // namespace wh::test
