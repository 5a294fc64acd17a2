// The wildhaul program as a person or CI runs it: options, errors, and whole
// headless runs of levels 1, 2 and 7 and tours 0 and 3 by the autopilot
// (every level and tour: all_levels_program_test.cpp).
#include <gtest/gtest.h>
#include <sys/wait.h>

#include <array>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "app/program_support.hpp"
#include "platform/render/image_file.hpp"
#include "platform/services/analytics.hpp"
#include "platform/store/store.hpp"
#include "support/playable_content.hpp"

namespace wh::test {
namespace {

namespace fs = std::filesystem;

using ProgramRun = ProgramOutput;

ProgramRun run(const std::string& args) {
  return run_wildhaul(args);
}

// The number printed right after `key` in `text`; NaN when the key is missing.
double number_after(const std::string& text, const std::string& key) {
  const size_t at = text.find(key);
  if (at == std::string::npos) return std::nan("");
  return std::strtod(text.c_str() + at + key.size(), nullptr);
}

class TempDir {
 public:
  TempDir() {
    char tmpl[] = "/tmp/wildhaul-test-XXXXXX";
    path_ = mkdtemp(tmpl);
  }
  ~TempDir() { fs::remove_all(path_); }
  const fs::path& path() const { return path_; }

 private:
  fs::path path_;
};

TEST(WildhaulProgram, BadOptionsPrintUsageAndExitTwo) {
  for (const char* args :
       {"--frames", "--frames -3", "--level 11", "--tour 1 --level 2", "--speed fast", "--bogus",
        "--speed nan", "--speed inf", "--speed -1", "--speed 1e-30", "--speed 1e30",
        "--last-level 2", "--autoplay --last-level 0", "--autoplay --last-level 11",
        "--autoplay --level 1 --last-level 2", "--autoplay --tour 0 --last-level 2",
        "--autoplay --scene MainMenu --last-level 2"}) {
    const ProgramRun r = run(args);
    EXPECT_EQ(r.code, 2) << args;
    EXPECT_NE(r.out.find("usage: wildhaul"), std::string::npos) << args;
  }
}

TEST(WildhaulProgram, ASceneThatFailsToLoadIsOneClearErrorAndExitOne) {
  TempDir data;
  const ProgramRun r =
      run("--headless --data-dir " + data.path().string() + " --scene NoSuchScene");
  EXPECT_EQ(r.code, 1);
  EXPECT_NE(r.out.find("NoSuchScene.json: no such scene file"), std::string::npos) << r.out;
}

// A screenshot run ends cleanly (the sanitizer build's leak checker finds
// nothing of ours; the GL driver's own allocations stay with the loaded
// driver) and writes an opaque picture of the first scene.
TEST(WildhaulProgram, AScreenshotRunEndsCleanlyWithAnOpaquePicture) {
  TempDir data;
  const fs::path shot = data.path() / "first.png";
  const ProgramRun r = run("--headless --frames 30 --data-dir " + data.path().string() +
                           " --screenshot " + shot.string());
  EXPECT_EQ(r.code, 0) << r.out;
  EXPECT_EQ(r.out.find("LeakSanitizer"), std::string::npos) << r.out;
  EXPECT_NE(r.out.find("summary frames=30"), std::string::npos) << r.out;
  FrameImage image;
  std::string error;
  ASSERT_TRUE(read_png(shot, image, &error)) << error;
  ASSERT_EQ(image.rgba.size(), size_t(image.width) * size_t(image.height) * 4);
  size_t see_through = 0;
  for (size_t i = 3; i < image.rgba.size(); i += 4) see_through += image.rgba[i] != 255;
  EXPECT_EQ(see_through, 0u);
}

// A copy of the content with one file replaced, for a run that must refuse it.
void copy_content_with(const fs::path& to, const std::string& file, const std::string& text) {
  const char* source = std::getenv("WH_CONTENT_DIR");
  ASSERT_NE(source, nullptr);
  fs::copy(source, to, fs::copy_options::recursive);
  std::ofstream(to / file, std::ios::trunc) << text;
}

TEST(WildhaulProgram, ContentTheGameCannotRunWithoutIsRefusedAtTheStart) {
  struct Case {
    const char* file;
    const char* text;
    const char* message;
  };
  const Case cases[] = {
      {"input.json", "{\"axes\": [", "input.json: /: not valid JSON"},
      {"templates/Adsmanager.json",
       R"({"objects": [{"name": "M", "components": [{"type": "Nope"}]}]})",
       "Adsmanager.json: /objects/0/components/0/type: unknown component type 'Nope'"},
      {"templates/SoundManager.json", R"({"objects": [{"name": "S", "position": [0, 1e999, 0]}]})",
       "SoundManager.json: /objects/0/position/1: the number 1e999 is out of range"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.file);
    TempDir data;
    const fs::path content = data.path() / "content";
    copy_content_with(content, c.file, c.text);
    const ProgramRun r = run("--headless --frames 5 --data-dir " + data.path().string() +
                             " --content " + content.string());
    EXPECT_EQ(r.code, 1) << r.out;
    const size_t at = r.out.find(c.message);
    ASSERT_NE(at, std::string::npos) << r.out;
    EXPECT_EQ(r.out.find(c.message, at + 1), std::string::npos) << "one message: " << r.out;
    EXPECT_EQ(r.out.find("summary frames="), std::string::npos) << "no frame was run";
  }
}

// The loading screen counts to 100 and asks for a gameplay scene that cannot
// be read: the run stops there with the loader's message, not a frozen "100".
TEST(WildhaulProgram, AGameplaySceneThatFailsFromTheLoadingScreenIsOneErrorAndExitOne) {
  TempDir data, content;
  fs::create_directories(content.path() / "scenes");
  // What the game checks before its first frame comes from the real content.
  const char* source = std::getenv("WH_CONTENT_DIR");
  ASSERT_NE(source, nullptr);
  fs::create_directories(content.path() / "templates");
  for (const char* file :
       {"input.json", "templates/Adsmanager.json", "templates/SoundManager.json"})
    fs::copy_file(fs::path(source) / file, content.path() / file);
  std::ofstream(content.path() / "scenes/LoadingScene.json") << R"({"objects": [
      {"name": "Loader", "components": [{"type": "LoadingScene", "countText": "Loader/Count"}],
       "children": [{"name": "Count", "components": [{"type": "Text"}]}]}]})";
  std::ofstream(content.path() / "scenes/GamePlay.json") << R"({"objects": [)";
  const ProgramRun r = run("--headless --frames 2000 --scene LoadingScene --data-dir " +
                           data.path().string() + " --content " + content.path().string());
  EXPECT_EQ(r.code, 1) << r.out;
  EXPECT_NE(r.out.find("wildhaul: " + (content.path() / "scenes/GamePlay.json").string() +
                       ": /: not valid JSON"),
            std::string::npos)
      << r.out;
  EXPECT_EQ(r.out.find("summary frames=2000"), std::string::npos) << "the run went on: " << r.out;
}

// Only level 1 holds content: asked for another level, a person gets an
// error; the autopilot reports the level failed at once.
TEST(WildhaulProgram, ALevelWithoutContentIsAnErrorOrAnImmediateFailure) {
  const LevelContentFolder content({1}, {});
  const std::string common =
      "--headless --speed 0 --frames 3000 --content " + content.path().string() + " --data-dir ";
  struct Case {
    const char* args;
    const char* says;
  };
  for (const Case c : {Case{"--level 3", "wildhaul: story level 3 is not yet available"},
                       Case{"--tour 2", "wildhaul: tour 2 is not yet available"},
                       Case{"--level 4 --autoplay", "level 4 failed used_s=0.0"},
                       Case{"--tour 0 --autoplay", "tour 0 failed used_s=0.0"}}) {
    SCOPED_TRACE(c.args);
    TempDir data;
    const ProgramRun r = run(common + data.path().string() + " " + c.args);
    EXPECT_EQ(r.code, 1) << r.out;
    EXPECT_NE(r.out.find(c.says), std::string::npos) << r.out;
    EXPECT_EQ(r.out.find("frames=3000"), std::string::npos) << "it waited: " << r.out;
  }
}

// A level that never starts its countdown could never end: the autopilot
// gives up after three minutes of it with a failure, long before the frame
// cap; so does a gameplay scene with no game manager to play.
TEST(WildhaulProgram, TheAutopilotGivesUpOnALevelThatNeverGetsGoing) {
  const LevelContentFolder content({1}, {});
  const fs::path scene_file = content.path() / "scenes/GamePlay.json";
  // Level 1 holds one empty object: nothing in it starts the countdown.
  nlohmann::json idle = nlohmann::json::parse(std::ifstream(scene_file));
  bool found = false;
  for (nlohmann::json& root : idle["objects"])
    if (root["name"] == "Levels") {
      nlohmann::json& level = root["children"][0];
      found = level["name"] == "Level1";
      level.erase("template");
      level["children"] = nlohmann::json::array({{{"name", "Content"}}});
    }
  ASSERT_TRUE(found);
  struct Case {
    const char* name;
    std::string scene;
    std::vector<std::string> says;
  };
  const Case cases[] = {
      {"no countdown",
       idle.dump(),
       {"error: autopilot: the level's countdown did not start in 180 s",
        "level 1 failed used_s=0.0 limit_s=0 sim_s=180.0"}},
      {"no game manager",
       R"({"objects": []})",
       {"error: autopilot: the gameplay scene has no game manager"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    std::ofstream(scene_file, std::ios::trunc) << c.scene;
    TempDir data;
    const ProgramRun r = run("--headless --speed 0 --autoplay --level 1 --frames 30000 --content " +
                             content.path().string() + " --data-dir " + data.path().string());
    EXPECT_EQ(r.code, 1) << r.out;
    for (const std::string& line : c.says) EXPECT_NE(r.out.find(line), std::string::npos) << r.out;
    const double frames = number_after(r.out, "summary frames=");
    EXPECT_GT(frames, 170 * 60) << r.out;
    EXPECT_LT(frames, 190 * 60) << "it gave up after three minutes: " << r.out;
  }
}

// The whole road of level 1, played by the autopilot through the menus'
// buttons and the driving axes; the store and analytics then hold its result.
void expect_level_one_done(const TempDir& data, const ProgramRun& r) {
  EXPECT_EQ(r.code, 0) << r.out;
  // The time used is a real share of the run: more than nothing, within the
  // limit, and no more than the simulated time of the whole run.
  const double used = number_after(r.out, "level 1 completed used_s=");
  const double limit = number_after(r.out, " limit_s=");
  const double simulated = number_after(r.out, " sim_s=");
  EXPECT_EQ(limit, 180) << r.out;
  EXPECT_GT(used, 10) << r.out;
  EXPECT_LT(used, limit) << r.out;
  EXPECT_LT(used, simulated) << r.out;
  {
    Store store(data.path() / "store.sqlite");
    EXPECT_EQ(store.get("levelUnlock"), 2);
  }
  std::ostringstream events;
  ASSERT_GE(print_analytics(data.path(), events), 2);
  bool started = false, completed = false;
  std::istringstream lines(events.str());
  for (std::string line; std::getline(lines, line);) {
    const bool level_one = line.find("\"level_index\":1") != std::string::npos;
    started |= level_one && line.find(" level_start ") != std::string::npos;
    completed |= level_one && line.find(" level_complete ") != std::string::npos;
  }
  EXPECT_TRUE(started) << events.str();
  EXPECT_TRUE(completed) << events.str();
}

TEST(WildhaulProgram, AutopilotCompletesLevelOneFromTheGameplayScene) {
  TempDir data;
  const ProgramRun r =
      run("--headless --speed 0 --autoplay --level 1 --data-dir " + data.path().string());
  expect_level_one_done(data, r);
}

// Seconds the autopilot drove with a vehicle in front, from its log line.
double traffic_seconds(const std::string& out) {
  const std::string key = "autopilot: traffic ahead for ";
  const size_t at = out.find(key);
  return at == std::string::npos ? -1 : std::stod(out.substr(at + key.size()));
}

TEST(WildhaulProgram, AutopilotDrivesLevelsOneAndSevenThroughTheCityTraffic) {
  struct Case {
    int level;
    const char* limit;
  };
  for (const Case& c : {Case{1, "limit_s=180"}, Case{7, "limit_s=240"}}) {
    SCOPED_TRACE(c.level);
    TempDir data;
    const ProgramRun r = run("--headless --speed 0 --autoplay --level " + std::to_string(c.level) +
                             " --data-dir " + data.path().string());
    EXPECT_EQ(r.code, 0) << r.out;
    EXPECT_NE(r.out.find("level " + std::to_string(c.level) + " completed used_s="),
              std::string::npos)
        << r.out;
    EXPECT_NE(r.out.find(c.limit), std::string::npos);
    EXPECT_GT(traffic_seconds(r.out), 1) << "it met no traffic";
  }
}

// Level 2 from the gameplay scene, with level 2 the highest one unlocked: the
// jeep to the clearing, the hunt on foot through the on-screen buttons, the
// crane, the truck over the bridge to the zoo.
TEST(WildhaulProgram, AutopilotCompletesLevelTwoFromTheGameplayScene) {
  TempDir data;
  {
    Store store(data.path() / "store.sqlite");
    store.set("levelUnlock", 2);
    ASSERT_TRUE(store.flush());
  }
  const ProgramRun r =
      run("--headless --speed 0 --autoplay --level 2 --data-dir " + data.path().string());
  EXPECT_EQ(r.code, 0) << r.out;
  EXPECT_NE(r.out.find("level 2 completed used_s="), std::string::npos) << r.out;
  EXPECT_NE(r.out.find("limit_s=420"), std::string::npos);
  EXPECT_NE(r.out.find("tap Levels/Level2/Shooter/HUD/FireBtn"), std::string::npos)
      << "the dart was fired with the on-screen button";
  Store store(data.path() / "store.sqlite");
  EXPECT_EQ(store.get("levelUnlock"), 3);
}

// A tour from the gameplay scene: the autopilot walks the teacher to the cage
// with the stick axes; the tour ends complete and changes no story progress.
void expect_tour_done(int tour) {
  TempDir data;
  const ProgramRun r = run("--headless --speed 0 --autoplay --tour " + std::to_string(tour) +
                           " --data-dir " + data.path().string());
  EXPECT_EQ(r.code, 0) << r.out;
  EXPECT_NE(r.out.find("tour " + std::to_string(tour) + " completed used_s="), std::string::npos)
      << r.out;
  EXPECT_NE(r.out.find("limit_s=150"), std::string::npos);
  {
    Store store(data.path() / "store.sqlite");
    EXPECT_LE(store.get("levelUnlock", 1), 1) << "a tour unlocks no story level";
  }
  std::ostringstream events;
  print_analytics(data.path(), events);
  EXPECT_NE(events.str().find("level_complete1"), std::string::npos) << events.str();
  EXPECT_NE(events.str().find("\"level_index\":" + std::to_string(tour + 1)), std::string::npos)
      << events.str();
}

// Tour 0 starts with the bus arrival, tour 3 directly.
TEST(WildhaulProgram, AutopilotCompletesTourZero) {
  expect_tour_done(0);
}

TEST(WildhaulProgram, AutopilotCompletesTourThree) {
  expect_tour_done(3);
}

}  // namespace
}  // namespace wh::test
