// The log file stays bounded across a long run and across many runs.
#include <gtest/gtest.h>
#include <stdlib.h>

#include <fstream>
#include <iterator>

#include "platform/core/log.hpp"

namespace fs = std::filesystem;

namespace wh::test {
namespace {

std::string read_file(const fs::path& file) {
  // Binary mode keeps the bytes as written, so contents compare exactly. A file that cannot be
  // opened reads as an empty string.
  std::ifstream in(file, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

class LogFile : public ::testing::Test {
 protected:
  void SetUp() override {
    std::string pattern = (fs::temp_directory_path() / "wh-log-XXXXXX").string();
    ASSERT_NE(mkdtemp(pattern.data()), nullptr);
    dir_ = pattern;
    file_ = dir_ / "wildhaul.log";
    Log::set_stderr(false);
  }
  void TearDown() override {
    // Log settings are global, so the file is let go before its directory is removed and stderr is
    // switched back on for later tests.
    Log::set_file({});
    Log::set_stderr(true);
    fs::remove_all(dir_);
  }
  // Appends to the whole name, giving wildhaul.log.1; replacing the extension would lose ".log".
  fs::path previous() const { return fs::path(file_.string() + ".1"); }

  fs::path dir_;
  fs::path file_;
};

TEST_F(LogFile, ALongRunKeepsTheCurrentAndOnePreviousFileBelowTheLimit) {
  constexpr std::uintmax_t LIMIT = 1000;
  Log::set_file(file_, LIMIT);
  // Each line takes 24 bytes with its newline, so 500 lines make 12000 bytes, twelve times the
  // limit.
  for (int i = 0; i < 500; ++i) Log::info("line {:04} of a long run", i);
  Log::set_file({});
  EXPECT_LE(fs::file_size(file_), LIMIT);
  EXPECT_LE(fs::file_size(previous()), LIMIT);
  // More than half full shows that the file was set aside when nearly full, not early.
  EXPECT_GT(fs::file_size(previous()), LIMIT / 2);
  EXPECT_NE(read_file(file_).find("line 0499 of a long run\n"), std::string::npos);
  EXPECT_EQ(read_file(previous()).find("line 0000"), std::string::npos) << "older lines are gone";
  int files = 0;
  for (const auto& e : fs::directory_iterator(dir_)) files += e.is_regular_file();
  EXPECT_EQ(files, 2);
}

TEST_F(LogFile, ManyShortRunsStartAfreshOnceTheFileIsFull) {
  constexpr std::uintmax_t LIMIT = 2000;
  for (int run = 0; run < 100; ++run) {
    Log::set_file(file_, LIMIT);
    // One run writes 16 bytes here and 59 below, so 100 runs write 7500 bytes, well past the
    // limit, though no single run comes near it.
    Log::info("run {:03} started", run);
    Log::warning("run {:03} has something to say of about fifty bytes", run);
    Log::set_file({});
    ASSERT_LE(fs::file_size(file_), LIMIT);
  }
  EXPECT_LE(fs::file_size(previous()), LIMIT);
  EXPECT_NE(read_file(file_).find("warning: run 099 has"), std::string::npos);

  // A file already past the limit (an older version's) is set aside at the start.
  std::ofstream(file_, std::ios::trunc) << std::string(3 * LIMIT, 'x') << '\n';
  Log::set_file(file_, LIMIT);
  Log::info("fresh");
  Log::set_file({});
  EXPECT_EQ(read_file(file_), "fresh\n");
  // The oversized file is kept whole: 6000 bytes and a newline, above the limit.
  EXPECT_EQ(fs::file_size(previous()), 3 * LIMIT + 1);
}

}  // namespace
}  // namespace wh::test
