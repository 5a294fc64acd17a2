// The wildhaul program as a person or CI runs it: options, errors, and whole
// headless runs of level 1 by the autopilot.
#include <gtest/gtest.h>
#include <sys/wait.h>

#include <array>
#include <cstdio>
#include <filesystem>
#include <sstream>
#include <string>

#include "platform/services/analytics.hpp"
#include "platform/store/store.hpp"

namespace wh::test {
namespace {

namespace fs = std::filesystem;

struct ProgramRun {
  int code = -1;
  std::string out;  // stdout and stderr
};

ProgramRun run(const std::string& args) {
  const std::string cmd = std::string(WH_WILDHAUL) + " " + args + " 2>&1";
  ProgramRun r;
  FILE* p = popen(cmd.c_str(), "r");
  if (!p) return r;
  std::array<char, 4096> buf;
  size_t n;
  while ((n = fread(buf.data(), 1, buf.size(), p)) > 0) r.out.append(buf.data(), n);
  const int status = pclose(p);
  r.code = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  return r;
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
       {"--frames", "--frames -3", "--level 11", "--tour 1 --level 2", "--speed fast", "--bogus"}) {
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

// The whole road of level 1, played by the autopilot through the menus'
// buttons and the driving axes; the store and analytics then hold its result.
void expect_level_one_done(const TempDir& data, const ProgramRun& r) {
  EXPECT_EQ(r.code, 0) << r.out;
  EXPECT_NE(r.out.find("level 1 completed used_s="), std::string::npos) << r.out;
  EXPECT_NE(r.out.find("limit_s=180"), std::string::npos);
  EXPECT_NE(r.out.find("summary frames="), std::string::npos);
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

TEST(WildhaulProgram, AutopilotCompletesLevelOneFromTheFirstScreen) {
  TempDir data;
  const ProgramRun r = run("--headless --speed 0 --autoplay --data-dir " + data.path().string());
  expect_level_one_done(data, r);
  EXPECT_NE(r.out.find("scene \"Consent\" loaded"), std::string::npos);
  EXPECT_NE(r.out.find("scene \"MainMenu\" loaded"), std::string::npos);
  EXPECT_NE(r.out.find("scene \"LevelSelection\" loaded"), std::string::npos);
  EXPECT_NE(r.out.find("scene \"LoadingScene\" loaded"), std::string::npos);
}

}  // namespace
}  // namespace wh::test
