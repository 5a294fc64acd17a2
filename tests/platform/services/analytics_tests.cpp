/*
 * Checks how game events are kept in an SQLite file in the data directory: what is stored, what is
 * refused or mended, and what happens when the file is damaged or cannot be opened. Events go in
 * through Analytics and come back through events() or through print_analytics(), which needs only
 * the directory. Several tests put their own file, rows or directory in place first, since the
 * outcome depends on what is found there on opening.
 */
#include "platform/services/analytics.hpp"

#include <gtest/gtest.h>

#include <cmath>
#include <fstream>
#include <limits>
#include <regex>
#include <sstream>

#include <sqlite3.h>

#include "platform/core/log.hpp"
#include "platform/services/analytics_store.hpp"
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
  // The block above ends only a reference; the first Analytics belongs to the world and still has
  // the file open. What is read here must therefore already have been written, not held back until
  // closing.
  Analytics reopened(w.world());  // a second opener of the same file, as the next run would be
  const std::vector<AnalyticsEvent> events = reopened.events();
  ASSERT_EQ(events.size(), 3u);

  EXPECT_EQ(events[0].event, "level_start");
  // std::get throws if the stored type differs, so these lines also check that int, float and
  // string each come back as the type they went in as.
  EXPECT_EQ(std::get<int>(events[0].parameters.at("level_index")), 3);
  // The level calls add this parameter themselves, with the event's name as its value.
  EXPECT_EQ(std::get<std::string>(events[0].parameters.at("level_name")), "level_start");

  EXPECT_EQ(events[1].event, "level_start1");
  EXPECT_EQ(events[1].parameters.size(), 3u);  // a custom event gets no level name
  EXPECT_EQ(std::get<int>(events[1].parameters.at("level_index")), 1);
  // Compared exactly: the float must survive storing without any rounding.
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
  // The quote would end a text literal if the name were pasted into a statement. The later event
  // "after" shows that the table is still there and takes rows.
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
    // Cleared for each case, so that every refusal has to log its own line and cannot pass on an
    // earlier one.
    Log::clear_capture();
    EXPECT_FALSE(a.custom_event(c.name, c.params)) << c.what;
    EXPECT_TRUE(Log::contains(LogLevel::Error, "analytics")) << c.what;
  }
  EXPECT_TRUE(a.events().empty());
}

TEST(Analytics, PrintListsStoredEventsOldestFirstOneLineEach) {
  TestWorld w;
  std::ostringstream none;
  // The result is the number of events printed, so a directory without a file gives 0 and no
  // output, not an error.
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
  // The line breaks inside this raw string are part of the pattern, so it must not be indented or
  // rewrapped. The newline in the note has to come out as a backslash and an n, or one event would
  // take two lines.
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
  // Printing reports the damage with -1 and leaves the file where it is; setting it aside happens
  // below, when Analytics opens it.
  EXPECT_EQ(print_analytics(w.data_dir(), out), -1);
  EXPECT_NE(out.str().find("cannot be read"), std::string::npos) << out.str();

  Analytics& a = w->system<Analytics>();
  EXPECT_TRUE(Log::contains(LogLevel::Warning, "kept as"));
  ASSERT_TRUE(a.custom_event("after_damage", {{"n", 1}}));
  ASSERT_EQ(a.events().size(), 1u);

  // Counts the files set aside by the start of their name, as the rest of it varies. There must be
  // exactly one, holding the same 4096 bytes.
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

TEST(Analytics, AnyTextIsStoredAsValidUtf8OfBoundedSize) {
  TestWorld w;
  Analytics& a = w->system<Analytics>();
  // Each of the four bad bytes becomes one U+FFFD: one for C3, with the bracket after it kept, one
  // for FF, and two for E2 82. A hex digit straight after an escape would be read as part of it,
  // so take care when changing this text.
  const std::string bad =
      "caf\xC3(\xFF\xE2\x82";  // a cut sequence, a stray byte, a cut end (two bytes)
  ASSERT_TRUE(a.custom_event("ev" + bad, {{"p" + bad, "v" + bad}, {"ok", "\xC3\xA9"}}));
  // Text that is too long is cut, not refused: the name from 300 to 100 characters and the value
  // from 5000 to 1000.
  ASSERT_TRUE(a.custom_event(std::string(300, 'n'), {{"long", std::string(5000, 'v')}}));
  AnalyticsParams many;
  // Counts from 0 to 50, which makes 51 parameters. The whole event is refused, not stored with
  // the surplus left out.
  for (int i = 0; i <= 50; ++i) many["p" + std::to_string(i)] = i;
  EXPECT_FALSE(a.custom_event("many", many)) << "more parameters than an event may have";

  const auto events = a.events();
  ASSERT_EQ(events.size(), 2u);
  const std::string r = "\xEF\xBF\xBD";  // U+FFFD
  const std::string mended = "caf" + r + "(" + r + r + r;
  EXPECT_EQ(events[0].event, "ev" + mended);
  ASSERT_TRUE(events[0].parameters.count("p" + mended));
  EXPECT_EQ(std::get<std::string>(events[0].parameters.at("p" + mended)), "v" + mended);
  EXPECT_EQ(std::get<std::string>(events[0].parameters.at("ok")), "\xC3\xA9");
  EXPECT_EQ(events[1].event, std::string(100, 'n'));
  EXPECT_EQ(std::get<std::string>(events[1].parameters.at("long")), std::string(1000, 'v'));
}

// Rows as another program (or a damaged disk) may leave them: every one is
// printed, whatever bytes or nesting it holds.
TEST(Analytics, PrintShowsEveryStoredEventWhateverItHolds) {
  TestWorld w;
  { AnalyticsStore create(w.data_dir() / Analytics::FILE_NAME); }
  // The store in the braces above has made the file and its table and is closed again, so the rows
  // can be added here by plain SQLite, past the checks in Analytics.
  sqlite3* db = nullptr;
  ASSERT_EQ(sqlite3_open((w.data_dir() / Analytics::FILE_NAME).c_str(), &db), SQLITE_OK);
  // Nested 100000 deep, which could exhaust the stack of a reader that calls itself for each
  // level.
  const std::string deep = std::string(100000, '[') + std::string(100000, ']');
  const std::string rows[][3] = {
      {"2024-05-01T12:00:00.000Z", "bad\xFFname", "{}"},
      {"2024\xFE-05", "ok", "{\"k\":\"v\xC3\"}"},
      {"2024-05-01T12:00:02.000Z", "deep", "{\"d\":" + deep + "}"},
      {"2024-05-01T12:00:03.000Z", "nested", "{\"d\":[1,[2]]}"},
      {"2024-05-01T12:00:04.000Z", "last", "not json"},
  };
  for (const auto& row : rows) {
    sqlite3_stmt* s = nullptr;
    ASSERT_EQ(
        sqlite3_prepare_v2(db, "INSERT INTO events (time, event, parameters) VALUES (?, ?, ?)", -1,
                           &s, nullptr),
        SQLITE_OK);
    // SQLite numbers its parameters from 1, hence i + 1. The length is passed so that the bytes
    // are taken as they are, and SQLITE_TRANSIENT makes SQLite copy them.
    for (int i = 0; i < 3; ++i)
      sqlite3_bind_text(s, i + 1, row[i].data(), int(row[i].size()), SQLITE_TRANSIENT);
    EXPECT_EQ(sqlite3_step(s), SQLITE_DONE);
    sqlite3_finalize(s);
  }
  sqlite3_close(db);

  std::ostringstream out;
  EXPECT_EQ(print_analytics(w.data_dir(), out), 5);
  EXPECT_EQ(out.str(),
            "2024-05-01T12:00:00.000Z \"bad\\ufffdname\" {}\n"
            "\"2024\\ufffd-05\" ok {}\n"
            "2024-05-01T12:00:02.000Z deep {}\n"
            "2024-05-01T12:00:03.000Z nested {\"d\":\"[1,[2]]\"}\n"
            "2024-05-01T12:00:04.000Z last {}\n");
}

// Only a file that is not an event table is set aside; a directory in its
// place is left alone, said once, and the file is opened with a later event.
TEST(Analytics, ADirectoryInTheFilesPlaceIsLeftAloneAndOpeningIsRetried) {
  TestWorld w;
  const fs::path file = w.data_dir() / Analytics::FILE_NAME;
  // The entry inside lets the test see that the contents were left alone too, not just the
  // directory itself.
  fs::create_directories(file / "inside");
  // Cleared before Analytics is created, so that a complaint made on creation is counted along
  // with those from the two events.
  Log::clear_capture();
  Analytics& a = w->system<Analytics>();
  EXPECT_FALSE(a.custom_event("lost1", {}));
  EXPECT_FALSE(a.custom_event("lost2", {}));
  EXPECT_TRUE(fs::is_directory(file / "inside")) << "left where it is";
  EXPECT_EQ(Log::count("analytics: cannot open"), 1);
  for (const auto& entry : fs::directory_iterator(w.data_dir()))
    EXPECT_EQ(entry.path().filename().string().find("unreadable"), std::string::npos);

  // With the way clear, the same Analytics object opens the file at the next event. The two
  // refused events were not held back for later, so only "kept" is stored.
  fs::remove_all(file);
  EXPECT_TRUE(a.custom_event("kept", {}));
  const auto events = a.events();
  ASSERT_EQ(events.size(), 1u);
  EXPECT_EQ(events[0].event, "kept");
}

}  // namespace
}  // namespace wh::test
