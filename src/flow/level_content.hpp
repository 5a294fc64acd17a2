#pragma once
// Which story levels and tours of the gameplay scene can be played: a level
// is playable when its root below "Levels" ("Level1", "Level2", ...) or
// "Tours" ("Tour0", ...) holds its content (a template, children or
// components). Menus read this from the gameplay scene file, without loading
// that scene; the gameplay scene checks the live roots the same way.
#include <filesystem>
#include <map>
#include <string>
#include <vector>

namespace wh {

class Object;
class World;

class LevelContent {
 public:
  static constexpr const char* SCENE = "GamePlay";
  static constexpr const char* LEVELS_ROOT = "Levels";
  static constexpr const char* TOURS_ROOT = "Tours";

  // The gameplay scene file of this world's content folder, read once per world.
  static const LevelContent& of(World& world);
  // Reads a gameplay scene file; a missing or unreadable file has no playable level.
  static LevelContent read(const std::filesystem::path& scene_file);

  bool story_playable(int level) const;  // levels count from 1
  bool tour_playable(int tour) const;    // tours count from 0
  // The last playable story level at or below `level` counting up from 1
  // without a gap; 0 when level 1 is not playable.
  int last_playable_story() const;

  // The template a level root is built from ("" when it names none).
  std::string story_template(int level) const;
  std::string tour_template(int tour) const;
  // Starts reading the template of the level the stored progress will play, so that
  // building its root on activation waits for no file.
  static void prefetch_played(World& world);
  // Starts making the sounds the gameplay scene plays as it wakes (the music, the
  // vehicles' engines) on worker threads, so that its load waits for none of them.
  static void prepare_clips();

  // A live level root holds content (or its template, still to be built).
  static bool holds_content(const Object& root);

  static std::string story_root_name(int level) { return "Level" + std::to_string(level); }
  static std::string tour_root_name(int tour) { return "Tour" + std::to_string(tour); }

 private:
  std::vector<std::string> story_;                // names of the playable roots below "Levels"
  std::vector<std::string> tours_;                // below "Tours"
  std::map<std::string, std::string> templates_;  // root name to the template it names
};

}  // namespace wh
