#include "platform/services/analytics.hpp"

#include <gtest/gtest.h>

#include <cmath>
#include <fstream>
#include <limits>
#include <regex>
#include <sstream>

#include "platform/core/log.hpp"
#include "support/test_world.hpp"

namespace wh::test {
namespace {

namespace fs = std::filesystem;

TEST(Analytics, StoresEventsWithTheirParametersAndReadsThemBackAfterReopening) {
  TestWorld w;
  {
    Analytics& a = w->system<Analytics>();
    EXPECT_EQ(a.file(), w.data_dir() / "analytics.sqlite");
    ASSERT_TRUE(a.level_start("level_start", {{"level_index", 3}}));
    ASSERT_TRUE(
        a.custom_event("level_start1", {{"level_index", 1}, {"ratio", 0.1f}, {"who", "teacher"}}));
    ASSERT_TRUE(a.level_complete("level_complete", {{"level_index", 5}}));
  }
  Analytics reopened(w.world());  // a second opener of the same file, as the next run would be
  const std::vector<AnalyticsEvent> events = reopened.events();
  ASSERT_EQ(events.size(), 3u);

  EXPECT_EQ(events[0].event, "level_start");
  EXPECT_EQ(std::get<int>(events[0].parameters.at("level_index")), 3);
  EXPECT_EQ(std::get<std::string>(events[0].parameters.at("level_name")), "level_start");

  EXPECT_EQ(events[1].event, "level_start1");
  EXPECT_EQ(events[1].parameters.size(), 3u);  // a custom event gets no level name
  EXPECT_EQ(std::get<int>(events[1].parameters.at("level_index")), 1);
  EXPECT_EQ(std::get<float>(events[1].parameters.at("ratio")), 0.1f);
  EXPECT_EQ(std::get<std::string>(events[1].parameters.at("who")), "teacher");

  EXPECT_EQ(events[2].event, "level_complete");
  EXPECT_EQ(std::get<int>(events[2].parameters.at("level_index")), 5);
  EXPECT_LT(events[0].id, events[1].id);
  EXPECT_LT(events[1].id, events[2].id);
  EXPECT_TRUE(
      std::regex_match(events[0].time, std::regex(R"(\d{4}-\d\d-\d\dT\d\d:\d\d:\d\d\.\d{3}Z)")))
      << events[0].time;
}

TEST(Analytics, TextThatLooksLikeSqlIsStoredVerbatim) {
  TestWorld w;
  Analytics& a = w->system<Analytics>();
  const std::string name = "x'); DROP TABLE events; --";
  const std::string value = "it's \"quoted\"; DELETE FROM events";
  ASSERT_TRUE(a.custom_event(name, {{"v", value}}));
  ASSERT_TRUE(a.custom_event("after", {}));
  const auto events = a.events();
  ASSERT_EQ(events.size(), 2u);
  EXPECT_EQ(events[0].event, name);
  EXPECT_EQ(std::get<std::string>(events[0].parameters.at("v")), value);
}

TEST(Analytics, RefusesBadEventsWithALogLineAndStoresNothing) {
  TestWorld w;
  Analytics& a = w->system<Analytics>();
  struct Case {
    const char* what;
    std::string name;
    AnalyticsParams params;
  };
  const Case cases[] = {
      {"empty name", "", {}},
      {"control character in the name", "level\nstart", {}},
      {"empty parameter name", "ok", {{"", 1}}},
      {"not a finite number", "ok", {{"v", std::numeric_limits<float>::infinity()}}},
      {"not a number", "ok", {{"v", std::nanf("")}}},
  };
  for (const Case& c : cases) {
    Log::clear_capture();
    EXPECT_FALSE(a.custom_event(c.name, c.params)) << c.what;
    EXPECT_TRUE(Log::contains(LogLevel::Error, "analytics")) << c.what;
  }
  EXPECT_TRUE(a.events().empty());
}

TEST(Analytics, PrintListsStoredEventsOldestFirstOneLineEach) {
  TestWorld w;
  std::ostringstream none;
  EXPECT_EQ(print_analytics(w.data_dir(), none), 0);
  EXPECT_EQ(none.str(), "");
  EXPECT_FALSE(fs::exists(w.data_dir() / "analytics.sqlite")) << "printing must not create it";

  {
    Analytics a(w.world());  // closed before printing, as after a game has ended
    a.level_start("level_start", {{"level_index", 2}});
    a.custom_event("level_complete1", {{"level_index", 1}, {"note", "two\nlines"}});
  }
  std::ostringstream out;
  EXPECT_EQ(print_analytics(w.data_dir(), out), 2);
  const std::string text = out.str();
  const std::regex line(
      R"(\d{4}-\d\d-\d\dT\d\d:\d\d:\d\d\.\d{3}Z level_start \{"level_index":2,"level_name":"level_start"\}
\S+ level_complete1 \{"level_index":1,"note":"two\\nlines"\}
)");
  EXPECT_TRUE(std::regex_match(text, line)) << text;
}

TEST(Analytics, ADamagedFileIsKeptAsideAndANewOneBegins) {
  TestWorld w;
  const fs::path file = w.data_dir() / "analytics.sqlite";
  const std::string junk(4096, 'x');
  std::ofstream(file) << junk;

  std::ostringstream out;
  EXPECT_EQ(print_analytics(w.data_dir(), out), -1);
  EXPECT_NE(out.str().find("cannot be read"), std::string::npos) << out.str();

  Analytics& a = w->system<Analytics>();
  EXPECT_TRUE(Log::contains(LogLevel::Warning, "kept as"));
  ASSERT_TRUE(a.custom_event("after_damage", {{"n", 1}}));
  ASSERT_EQ(a.events().size(), 1u);

  int aside = 0;
  for (const auto& entry : fs::directory_iterator(w.data_dir()))
    if (entry.path().filename().string().rfind("analytics.sqlite.unreadable-", 0) == 0) {
      ++aside;
      std::ifstream in(entry.path());
      std::stringstream kept;
      kept << in.rdbuf();
      EXPECT_EQ(kept.str(), junk) << "the old file must be kept unchanged";
    }
  EXPECT_EQ(aside, 1);
}

}  // namespace
}  // namespace wh::test
