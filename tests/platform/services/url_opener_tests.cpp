/*
 * Runs UrlOpener against small shell scripts written into the test world's data directory, so real
 * child processes start without a browser. The tests point the opener setting at a script, call
 * open_url, and then look at what the script left behind: recorded arguments, a listing of open
 * files, or an exit status in the log. The script runs beside the test, so wait_all or a loop of
 * frames has to come before its results are read.
 */
#include "platform/services/url_opener.hpp"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <chrono>
#include <fstream>
#include <sstream>
#include <thread>

#include "platform/core/log.hpp"
#include "support/test_world.hpp"

namespace wh::test {
namespace {

namespace fs = std::filesystem;

// A harmless opener that appends "<argument count>|<first argument>" to a file.
class Recorder {
 public:
  explicit Recorder(const fs::path& dir)
      : script_(dir / "record-opener"), log_(dir / "opened.txt") {
    // The temporary stream closes at the end of this statement, since a script still open for
    // writing can fail to start. The quotes around $1 keep spaces and shell characters as they
    // came. The log path sits in single quotes, so it must not hold one itself.
    std::ofstream(script_) << "#!/bin/sh\nprintf '%s|%s\\n' \"$#\" \"$1\" >> '" << log_.string()
                           << "'\n";
    chmod(script_.c_str(), 0755);
  }
  const fs::path& script() const { return script_; }
  // If the script never ran there is no file, and the result is an empty string.
  std::string lines() const {
    std::ifstream in(log_);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
  }

 private:
  fs::path script_, log_;
};

TEST(UrlOpener, RefusesOtherSchemesAndControlCharactersWithoutStartingAnything) {
  TestWorld w;
  Recorder rec(w.data_dir());
  UrlOpener& opener = w->system<UrlOpener>();
  opener.settings().opener = rec.script().string();
  // The C1 entry is split into two literals because a hex escape takes in every hex digit that
  // follows, so the 31 would become part of it.
  const char* refused[] = {
      "ftp://example.com/file",
      "file:///etc/passwd",
      "javascript:alert(1)",
      "mailto:someone@example.com",
      "http://example.com/\nsecond line",
      "https://example.com/\tx",
      "https://example.com/\x1b[31mred",
      "https://example.com/\x7f",
      "https://example.com/\xc2\x9b"
      "31m",  // C1 control character
      "",
      "example.com",
      "http:",
      "https://",
      "market:details?id=x",
      // No host: the opener would take the path for a local file.
      "https:///etc/passwd",
      "https://user@/etc/passwd",
      "https://:443/etc/passwd",
      "market:///details?id=x",
      // Bidirectional controls make an address read as another one.
      "https://example.com/\u202egnp.exe",
      "https://example.com/\u2066x\u2069",
      "https://\u200fexample.com/",
      // Not UTF-8: a stray byte, an overlong '/', a cut sequence, a surrogate.
      "https://example.com/\xff",
      "https://example.com/\xc0\xaf",
      "https://example.com/\xe2\x80",
      "https://example.com/\xed\xa0\x80",
  };
  for (const char* address : refused) {
    // Cleared for each address, so a warning left by the one before cannot satisfy the check.
    Log::clear_capture();
    EXPECT_FALSE(opener.open_url(address)) << address;
    EXPECT_TRUE(Log::contains(LogLevel::Warning, "refused to open")) << address;
    // The refused address may hold control or non-ASCII bytes, so the captured text must be
    // printable ASCII, 0x20 to 0x7e. The unsigned type keeps bytes from 0x80 up from turning
    // negative and passing as less than 0x20.
    for (const LogLine& l : Log::captured())
      for (unsigned char c : l.text) EXPECT_FALSE(c < 0x20 || c >= 0x7f) << "raw byte in log";
  }
  EXPECT_EQ(opener.running(), 0u);
  opener.wait_all();
  EXPECT_EQ(rec.lines(), "");
}

TEST(UrlOpener, StartsTheOpenerWithTheAddressAsItsOnlyArgument) {
  TestWorld w;
  Recorder rec(w.data_dir());
  UrlOpener& opener = w->system<UrlOpener>();
  opener.settings().opener = rec.script().string();
  const fs::path marker = w.data_dir() / "INJECTED";
  // If a shell ever parsed this address, the $( ), the backticks or the semicolon would run touch
  // and create the marker file. Passed straight to the opener it is one argument, spaces included,
  // and the record starts with 1.
  const std::string tricky = "https://example.com/a b?q=$(touch " + marker.string() +
                             ")&r=`touch " + marker.string() + "`;touch " + marker.string() + "|x";
  const std::string addresses[] = {"http://example.com/rate", "HTTPS://example.com/privacy",
                                   "market://details?id=com.example.game",
                                   "https://user@example.com:8443/caf\u00e9", tricky};
  // One opener at a time: openers running side by side append in any order.
  for (const std::string& a : addresses) {
    EXPECT_TRUE(opener.open_url(a)) << a;
    opener.wait_all();
  }
  EXPECT_EQ(opener.running(), 0u);
  // The addresses arrive byte for byte: the capitals in HTTPS and the UTF-8 letter are neither
  // changed nor escaped.
  EXPECT_EQ(rec.lines(),
            "1|http://example.com/rate\n1|HTTPS://example.com/privacy\n"
            "1|market://details?id=com.example.game\n"
            "1|https://user@example.com:8443/caf\u00e9\n1|" +
                tricky + "\n");
  EXPECT_FALSE(fs::exists(marker)) << "the address reached a shell";
}

TEST(UrlOpener, TheOpenerInheritsNoneOfTheGamesOpenFiles) {
  TestWorld w;
  // The log file, and a file opened the old way, without close-on-exec.
  const fs::path log_file = w.data_dir() / "wildhaul.log";
  Log::set_file(log_file);
  Log::info("the log is open");
  const fs::path held = w.data_dir() / "held-open.txt";
  const int fd = ::open(held.c_str(), O_WRONLY | O_CREAT, 0644);
  ASSERT_GE(fd, 0);
  const fs::path listing = w.data_dir() / "fds.txt";
  const fs::path script = w.data_dir() / "fd-opener";
  // $$ is the process id of the script's own shell, so the listing shows what the opener process
  // holds. The long format prints link targets, which lets the test search for file names.
  std::ofstream(script) << "#!/bin/sh\nls -l /proc/$$/fd > '" << listing.string() << "'\n";
  chmod(script.c_str(), 0755);
  UrlOpener& opener = w->system<UrlOpener>();
  opener.settings().opener = script.string();
  ASSERT_TRUE(opener.open_url("https://example.com/"));
  opener.wait_all();
  ::close(fd);
  Log::set_file({});
  std::ifstream in(listing);
  std::stringstream fds;
  fds << in.rdbuf();
  // The shell keeps its script open while it runs, so the script's name must be listed. Without
  // this check an empty listing would pass the two searches below.
  ASSERT_NE(fds.str().find("fd-opener"), std::string::npos)
      << "the listing holds the shell's own files:\n"
      << fds.str();
  EXPECT_EQ(fds.str().find(log_file.filename().string()), std::string::npos) << fds.str();
  EXPECT_EQ(fds.str().find(held.filename().string()), std::string::npos) << fds.str();
}

TEST(UrlOpener, RemembersWhenAnAddressCouldNotBeOpened) {
  TestWorld w;
  const fs::path script = w.data_dir() / "failing-opener";
  std::ofstream(script) << "#!/bin/sh\nexit 4\n";
  chmod(script.c_str(), 0755);
  UrlOpener& opener = w->system<UrlOpener>();
  opener.settings().opener = script.string();
  // A negative time means that nothing has failed yet.
  EXPECT_LT(opener.last_failure_at(), 0);
  // Moving the clock on by a second before each case makes a time left from the case before miss
  // the 1e-6 tolerance.
  w.run_for(1);
  EXPECT_FALSE(opener.open_url("file:///etc/passwd"));
  EXPECT_NEAR(opener.last_failure_at(), w->clock().unscaled_time(), 1e-6) << "refused";
  w.run_for(1);
  ASSERT_TRUE(opener.open_url("https://example.com/"));
  // The script's exit status is known only once it has been collected. Waiting here does that
  // without stepping a frame, so the clock still shows the time of the failure.
  opener.wait_all();
  EXPECT_NEAR(opener.last_failure_at(), w->clock().unscaled_time(), 1e-6) << "the opener failed";
  w.run_for(1);
  opener.settings().opener = "wildhaul-no-such-opener";
  // A missing opener already fails the call, unlike the script above, whose call returned true and
  // whose failure came later.
  EXPECT_FALSE(opener.open_url("https://example.com/"));
  EXPECT_NEAR(opener.last_failure_at(), w->clock().unscaled_time(), 1e-6) << "no opener";
}

TEST(UrlOpener, AMissingOpenerIsLogged) {
  TestWorld w;
  UrlOpener& opener = w->system<UrlOpener>();
  opener.settings().opener = "wildhaul-no-such-opener";
  EXPECT_FALSE(opener.open_url("https://example.com/"));
  EXPECT_TRUE(Log::contains(LogLevel::Error, "\"wildhaul-no-such-opener\" was not found"));
  EXPECT_EQ(opener.running(), 0u);
}

TEST(UrlOpener, FinishedOpenersAreCollectedAtTheEndOfAFrameAndFailuresLogged) {
  TestWorld w;
  const fs::path script = w.data_dir() / "failing-opener";
  std::ofstream(script) << "#!/bin/sh\nexit 3\n";
  chmod(script.c_str(), 0755);
  UrlOpener& opener = w->system<UrlOpener>();
  opener.settings().opener = script.string();
  ASSERT_TRUE(opener.open_url("https://example.com/"));
  // Holds even if the script has already exited, because an opener counts as running until it is
  // collected.
  EXPECT_EQ(opener.running(), 1u);
  // Only frames may collect the opener here, so wait_all is not used. The limit of 1000 rounds of
  // 5 ms gives up after about five seconds.
  for (int i = 0; i < 1000 && opener.running() > 0; ++i) {
    w.step();
    std::this_thread::sleep_for(std::chrono::milliseconds(5));
  }
  EXPECT_EQ(opener.running(), 0u) << "the finished opener was not collected";
  EXPECT_TRUE(Log::contains(LogLevel::Warning, "exited with status 3"));
}

}  // namespace
}  // namespace wh::test
