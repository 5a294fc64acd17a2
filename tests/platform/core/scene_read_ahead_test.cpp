// A scene load takes the document the read-ahead parsed only while the file still
// says what that worker read.
#include <gtest/gtest.h>

#include <fstream>

#include "platform/core/log.hpp"
#include "platform/core/scene_loader.hpp"
#include "platform/core/template_docs.hpp"
#include "support/test_world.hpp"

namespace wh::test {
namespace {

namespace fs = std::filesystem;

std::string read(const fs::path& file) {
  std::ifstream in(file, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

TEST(SceneReadAhead, ALoadBuildsWhatTheFileSaysNowNotWhatWasReadAhead) {
  char tmpl[] = "/tmp/wildhaul-test-XXXXXX";
  const fs::path dir = mkdtemp(tmpl);
  fs::create_directories(dir / "scenes");
  fs::create_directories(dir / "templates");
  Log::start_capture();
  const fs::path file = dir / "scenes" / "S.json";
  World world(WorldConfig{dir, dir, 1, true});

  // Read ahead and unchanged: the worker's document is the scene.
  std::ofstream(file) << R"({"objects": [{"name": "First"}]})";
  world.prefetch_scene("S");
  ASSERT_NE(TemplateDocs::instance().parsed_scene(file.string(), read(file)), nullptr);
  ASSERT_TRUE(world.load_scene_now("S"));
  EXPECT_NE(world.find("First"), nullptr);

  // Changed after the worker read it: the load parses the file again.
  std::ofstream(file) << R"({"objects": [{"name": "Second"}]})";
  EXPECT_EQ(TemplateDocs::instance().parsed_scene(file.string(), read(file)), nullptr);
  ASSERT_TRUE(world.load_scene_now("S"));
  EXPECT_NE(world.find("Second"), nullptr);
  EXPECT_EQ(world.find("First"), nullptr);

  // A file that does not parse is reported by the load, with its place, read ahead or not.
  std::ofstream(file) << R"({"objects": [{"name": )";
  std::string unread, ahead;
  EXPECT_FALSE(world.load_scene_now("S", &unread));
  world.prefetch_scene("S");
  EXPECT_FALSE(world.load_scene_now("S", &ahead));
  EXPECT_EQ(ahead, unread);
  EXPECT_NE(ahead.find(file.string()), std::string::npos);
  EXPECT_NE(world.find("Second"), nullptr);  // the scene that was loaded stays

  SceneLoader::forget_parsed_templates();
  fs::remove_all(dir);
}

}  // namespace
}  // namespace wh::test
