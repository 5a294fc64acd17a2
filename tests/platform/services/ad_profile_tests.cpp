/*
 * Checks where the ad settings come from: built-in defaults, a JSON file in the data directory,
 * and the defaults again when that file is bad. A test that needs a file writes it before it first
 * asks the world for AdStage, since the profile must find it there. The results are read from
 * profile(), and the log tells which way was taken.
 */
#include "platform/services/ad_profile.hpp"

#include <gtest/gtest.h>

#include <fstream>

#include "platform/core/log.hpp"
#include "platform/services/ad_stage.hpp"
#include "support/test_world.hpp"

namespace wh::test {
namespace {

TEST(AdProfile, TheDefaultFillsEveryRequestAfterOneSecond) {
  const AdProfile p;
  for (const AdBehaviour& b : p.networks) {
    EXPECT_EQ(b.fill_rate, 1);
    EXPECT_EQ(b.load_latency, 1);
    EXPECT_FALSE(b.fail_show);
  }
  EXPECT_EQ(p.unity_placements, (std::vector<std::string>{"Banner", "video", "rewardedVideo"}));
}

TEST(AdProfile, AFileInTheDataDirectorySetsTheProfile) {
  TestWorld w;
  // The stream is a temporary, so the file is flushed and closed at the end of this statement,
  // before the profile is read.
  std::ofstream(w.data_dir() / "ads_profile.json") << R"({
    "all": {"load_latency": 0.25, "error_text": "offline"},
    "Admob": {"fill_rate": 0.5},
    "Unity": {"fail_show": true, "placements": ["video"]},
    "applovin": {"load_latency": 2},
    "video_seconds": 8,
    "reward": {"type": "gems", "amount": 3}
  })";
  const AdProfile& p = w->system<AdStage>().profile();
  EXPECT_TRUE(Log::contains(LogLevel::Info, "ads_profile.json loaded"));
  EXPECT_EQ(p.of(AdNetwork::Admob).fill_rate, 0.5f);
  // "all" lays the ground and a network's own entry overrides it setting by setting: Admob keeps
  // 0.25 from "all" beside its own fill rate, while applovin replaces 0.25 with 2.
  EXPECT_EQ(p.of(AdNetwork::Admob).load_latency, 0.25f);
  EXPECT_EQ(p.of(AdNetwork::Facebook).error_text, "offline");
  EXPECT_EQ(p.of(AdNetwork::Facebook).fill_rate, 1);
  EXPECT_TRUE(p.of(AdNetwork::Unity).fail_show);
  EXPECT_FALSE(p.of(AdNetwork::Chartboost).fail_show);
  EXPECT_EQ(p.of(AdNetwork::Applovin).load_latency, 2);
  // The list in the file replaces the three default placements; it is not added to them.
  EXPECT_EQ(p.unity_placements, std::vector<std::string>{"video"});
  EXPECT_EQ(p.video_seconds, 8);
  EXPECT_EQ(p.reward_type, "gems");
  EXPECT_EQ(p.reward_amount, 3);
}

TEST(AdProfile, ABadFileIsAClearErrorAndGivesTheDefaultProfile) {
  struct Case {
    const char* text;
    const char* message;
  };
  // Each message names the path to the faulty value, with list positions counted from 0, so
  // /Unity/placements/1 is the second entry. Names are matched by case, and "placements" is
  // accepted for Unity but not for Admob.
  const Case cases[] = {
      {"{\"Admob\": {\"fill_rate\": 0.5", "not valid JSON"},
      {"", "not valid JSON"},
      {"[1, 2]", "the profile must be a JSON object"},
      {R"({"Admob": {"fill_rate": 1.5}})", "/Admob/fill_rate: must be from 0 to 1"},
      {R"({"Admob": {"fill_rate": "high"}})", "/Admob/fill_rate: must be a number"},
      {R"({"facebook": {"load_latency": -1}})", "/facebook/load_latency: must be from 0"},
      {R"({"Unity": {"fail_show": 1}})", "/Unity/fail_show: must be true or false"},
      {R"({"Unity": {"placements": ["Banner", 3]}})", "/Unity/placements/1: must be a text"},
      {R"({"admob": {}})", "/admob: unknown setting"},
      {R"({"chartboost": {"fillrate": 0}})", "/chartboost/fillrate: unknown setting"},
      {R"({"Admob": {"placements": []}})", "/Admob/placements: unknown setting"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    // Each case needs its own world, because the profile is read from that world's data directory.
    TestWorld w;
    std::ofstream(w.data_dir() / "ads_profile.json") << c.text;
    const AdProfile& p = w->system<AdStage>().profile();
    EXPECT_TRUE(Log::contains(LogLevel::Error, c.message));
    EXPECT_TRUE(Log::contains(LogLevel::Error, "ads_profile.json"));
    EXPECT_TRUE(Log::contains(LogLevel::Error, "using the default profile"));
    EXPECT_EQ(p.of(AdNetwork::Admob).fill_rate, 1);
    EXPECT_EQ(p.of(AdNetwork::Admob).load_latency, 1);
  }
}

TEST(AdProfile, NoFileMeansTheDefaultWithoutAComplaint) {
  TestWorld w;
  EXPECT_EQ(w->system<AdStage>().profile().of(AdNetwork::Unity).load_latency, 1);
  // A missing file is a normal state, so it must not leave an error in the log.
  EXPECT_FALSE(Log::contains(LogLevel::Error, "ads profile"));
}

}  // namespace
}  // namespace wh::test
