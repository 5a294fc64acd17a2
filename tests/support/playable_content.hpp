#pragma once
// Content folders of a test's own, built from the game's content (linked
// in) with a gameplay scene file whose level roots hold content as the test
// asks: the menus and the program judge from that file which story levels
// and tours can be played.
#include <filesystem>
#include <set>

namespace wh::test {

class LevelContentFolder {
 public:
  // Story levels in `levels` (from 1) and tours in `tours` (from 0) hold
  // content: the game's own where it has some, else one object; the other
  // roots are left empty.
  LevelContentFolder(std::set<int> levels, std::set<int> tours);
  ~LevelContentFolder();
  LevelContentFolder(const LevelContentFolder&) = delete;
  LevelContentFolder& operator=(const LevelContentFolder&) = delete;
  const std::filesystem::path& path() const { return path_; }

 private:
  std::filesystem::path path_;
};

// Every story level and tour playable; made once per test process in a
// temporary folder, removed at its exit.
const std::filesystem::path& content_with_every_level_playable();

}  // namespace wh::test
