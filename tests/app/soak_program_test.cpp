// A soak run of the program: a level the autopilot cannot finish fails it.
#include <gtest/gtest.h>

#include <fstream>
#include <nlohmann/json.hpp>

#include "app/program_support.hpp"
#include "support/playable_content.hpp"

namespace wh::test {
namespace {

namespace fs = std::filesystem;

TEST(Soak, ALevelRunOutOfTimeFailsTheSoak) {
  // Only level 1 can be played, and its time limit is three seconds: the
  // level is lost long before its road ends.
  const LevelContentFolder content({1}, {});
  const fs::path scene_file = content.path() / "scenes/GamePlay.json";
  nlohmann::json scene = nlohmann::json::parse(std::ifstream(scene_file));
  bool limited = false;
  for (nlohmann::json& root : scene["objects"]) {
    if (!root.contains("components")) continue;
    for (nlohmann::json& c : root["components"])
      if (c["type"] == "LevelManager") {
        c["levelTime"][0] = 3;
        limited = true;
      }
  }
  ASSERT_TRUE(limited);
  std::ofstream(scene_file, std::ios::trunc) << scene.dump();

  ScratchDir data;
  const ProgramOutput r = run_wildhaul("--soak 0.001 --data-dir " + data.str() + " --content " +
                                       content.path().string());
  EXPECT_EQ(r.code, 1) << r.out;
  EXPECT_NE(r.out.find("level 1 failed"), std::string::npos) << r.out;
  EXPECT_NE(r.out.find("soak loop=1 levels=1 failed=1 "), std::string::npos) << r.out;
  EXPECT_EQ(r.out.find("soak loop=2"), std::string::npos) << "one loop: " << r.out;
  EXPECT_NE(r.out.find("soak: FAIL: 1 level runs failed"), std::string::npos) << r.out;
  EXPECT_EQ(r.out.find("soak: OK"), std::string::npos) << r.out;
}

}  // namespace
}  // namespace wh::test
