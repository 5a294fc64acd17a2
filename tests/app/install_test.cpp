// `cmake --install` into a temporary prefix: the installed program starts
// from there with its own content and no options, answers --help and
// --version, and the desktop menu finds its entry and icon.
#include <gtest/gtest.h>
#include <sys/wait.h>

#include <array>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include "app/program_support.hpp"
#include "platform/render/image_file.hpp"

namespace wh::test {
namespace {

namespace fs = std::filesystem;

using Shell = ProgramOutput;

Shell sh(const std::string& cmd) {
  return run_shell(cmd);
}

std::string read_file(const fs::path& p) {
  std::ifstream in(p);
  std::stringstream s;
  s << in.rdbuf();
  return s.str();
}

// One install for every test of this file: it copies the whole program.
class InstalledTree : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    char tmpl[] = "/tmp/wildhaul-install-XXXXXX";
    root_ = mkdtemp(tmpl);
    prefix_ = root_ / "prefix";
    install_ = sh(std::string(WH_CMAKE) + " --install " + WH_BUILD_DIR + " --strip --prefix " +
                  prefix_.string());
  }
  static void TearDownTestSuite() { fs::remove_all(root_); }

  void SetUp() override { ASSERT_EQ(install_.code, 0) << install_.out; }

  // The installed program run from a folder of its own, with the home and
  // data folders in the temporary root and no content option.
  static Shell program(const std::string& args) {
    const fs::path home = root_ / "home";
    fs::create_directories(home);
    return sh("cd " + root_.string() + " && env HOME=" + home.string() + " XDG_DATA_HOME=" +
              (home / "data").string() + " " + (prefix_ / "bin/wildhaul").string() + " " + args);
  }

  static fs::path root_, prefix_;
  static Shell install_;
};

fs::path InstalledTree::root_, InstalledTree::prefix_;
Shell InstalledTree::install_;

TEST_F(InstalledTree, StartsHeadlessFromItsOwnContent) {
  const fs::path content = prefix_ / "share/wildhaul/content";
  ASSERT_TRUE(fs::is_regular_file(content / "scenes/Splash.json"));
  const Shell ok = program("--headless --frames 20");
  EXPECT_EQ(ok.code, 0) << ok.out;
  EXPECT_TRUE(fs::exists(root_ / "home/data/wildhaul")) << "the data folder was not made";

  // The scene it cannot find is looked for in the installed content, not
  // in the source tree's.
  const Shell missing = program("--headless --frames 20 --scene NoSuchScene");
  EXPECT_EQ(missing.code, 1) << missing.out;
  EXPECT_NE(missing.out.find((content / "scenes/NoSuchScene.json").string()), std::string::npos)
      << missing.out;
}

TEST_F(InstalledTree, HelpAndVersionExitZero) {
  const Shell help = program("--help");
  EXPECT_EQ(help.code, 0);
  EXPECT_EQ(help.out.rfind("usage: wildhaul", 0), 0u) << help.out;
  const Shell version = program("--version");
  EXPECT_EQ(version.code, 0);
  EXPECT_EQ(version.out, std::string("wildhaul ") + WH_PROJECT_VERSION + "\n");
}

TEST_F(InstalledTree, DesktopEntryAndIconsAreWhereMenusLook) {
  const fs::path entry = prefix_ / "share/applications/wildhaul.desktop";
  ASSERT_TRUE(fs::is_regular_file(entry));
  const std::string text = read_file(entry);
  EXPECT_NE(text.find("\nExec=wildhaul\n"), std::string::npos) << text;
  EXPECT_NE(text.find("\nIcon=wildhaul\n"), std::string::npos) << text;
  EXPECT_NE(text.find("\nCategories=Game;"), std::string::npos) << text;
  for (int size : {48, 64, 128, 256}) {
    const std::string dim = std::to_string(size);
    const fs::path icon =
        prefix_ / ("share/icons/hicolor/" + dim + "x" + dim + "/apps/wildhaul.png");
    int w = 0, h = 0;
    EXPECT_TRUE(read_png_size(icon, w, h)) << icon;
    EXPECT_EQ(w, size) << icon;
    EXPECT_EQ(h, size) << icon;
  }
  if (sh("command -v desktop-file-validate").code != 0)
    GTEST_SKIP() << "desktop-file-validate is not installed: the entry's syntax was not checked";
  const Shell valid = sh("desktop-file-validate " + entry.string());
  EXPECT_EQ(valid.code, 0) << valid.out;
  EXPECT_TRUE(valid.out.empty()) << valid.out;
}

}  // namespace
}  // namespace wh::test
