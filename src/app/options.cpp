/*
 * Turns the command line into an Options and fills in the folders that were not given.
 * parse_options reads the arguments in one pass, then checks which options exclude each other,
 * then settles the data and content folders, so the exclusions hold in whatever order the options
 * came. Its result is an exit code, 0 after help or version and 2 after an error, or -1 when the
 * program should go on. After an error the Options may be partly filled.
 */
#include "app/options.hpp"

#include <charconv>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string_view>

namespace wh {
namespace {

// The whole text has to be the number: "12" passes, while "12x", " 12", "+12" and an empty text
// fail, and so does a value too large for T.
template <class T>
bool parse_number(std::string_view text, T& out) {
  const char* end = text.data() + text.size();
  auto [p, ec] = std::from_chars(text.data(), end, out);
  return ec == std::errc() && p == end;
}

// strtof needs a terminated string, hence the copy. It reads "inf" and "nan" as numbers;
// valid_speed turns both down.
bool parse_float(std::string_view text, float& out) {
  std::string s(text);
  char* end = nullptr;
  out = std::strtof(s.c_str(), &end);
  return !s.empty() && end == s.c_str() + s.size();
}

// Headless speeds: 0 (as fast as it can) or a factor of real time in this
// range, so that a frame's wall time stays a sane duration.
constexpr float MIN_SPEED = 0.01f;
constexpr float MAX_SPEED = 1000.0f;

bool valid_speed(float x) {
  return std::isfinite(x) && (x == 0.0f || (x >= MIN_SPEED && x <= MAX_SPEED));
}

// Returns the exit code, so that a caller can report and leave in one statement.
int bad(const std::string& why) {
  std::fprintf(stderr, "wildhaul: %s\n%s", why.c_str(), usage().c_str());
  return 2;
}

}  // namespace

std::string usage() {
  return "usage: wildhaul [analytics] [--headless] [--frames N] [--seed N] [--data-dir DIR]\n"
         "                [--content DIR] [--scene NAME] [--level N | --tour T] [--autoplay]\n"
         "                [--last-level N]\n"
         "                [--speed X] [--screenshot FILE] [--record FILE] [--replay FILE]\n"
         "                [--soak MINUTES]\n"
         "       wildhaul --help | --version\n";
}

int parse_options(int argc, char** argv, Options& o) {
  o.command = "play";
  bool seed_given = false;
  for (int i = 1; i < argc; ++i) {
    const std::string_view a = argv[i];
    // Moves i past the value, so that the loop does not read it as an option. The next argument is
    // taken as it stands, even when it begins with dashes.
    auto value = [&](std::string_view& out) {
      if (i + 1 >= argc) return false;
      out = argv[++i];
      return true;
    };
    std::string_view v;
    if (a == "--help" || a == "-h") {
      std::printf("%s", usage().c_str());
      return 0;
    } else if (a == "--version") {
      std::printf("wildhaul %s\n", WH_VERSION);
      return 0;
    } else if (a == "analytics" && i == 1) {
      // Only the first argument can be the command; in an option's place further on, the same word
      // is an unknown option.
      o.command = "analytics";
    } else if (a == "--headless") {
      o.headless = true;
    } else if (a == "--autoplay") {
      o.autoplay = true;
    } else if (a == "--frames") {
      long n = 0;
      // The order matters: v is set only once value() succeeds, and n is only worth testing once
      // it has parsed.
      if (!value(v) || !parse_number(v, n) || n < 0) return bad("--frames needs a count");
      o.frames = n;
    } else if (a == "--seed") {
      if (!value(v) || !parse_number(v, o.seed)) return bad("--seed needs a whole number");
      // The seed's value alone cannot tell whether it was given, and --replay has to refuse it
      // even when it equals the default.
      seed_given = true;
    } else if (a == "--data-dir") {
      if (!value(v) || v.empty()) return bad("--data-dir needs a directory");
      o.data_dir = std::string(v);
    } else if (a == "--content") {
      if (!value(v) || v.empty()) return bad("--content needs a directory");
      o.content_dir = std::string(v);
    } else if (a == "--scene") {
      if (!value(v) || v.empty()) return bad("--scene needs a scene name");
      o.scene = std::string(v);
    } else if (a == "--level") {
      int n = 0;
      if (!value(v) || !parse_number(v, n) || n < 1 || n > 10) return bad("--level needs 1 to 10");
      o.level = n;
    } else if (a == "--tour") {
      int n = 0;
      if (!value(v) || !parse_number(v, n) || n < 0 || n > 4) return bad("--tour needs 0 to 4");
      o.tour = n;
    } else if (a == "--last-level") {
      int n = 0;
      if (!value(v) || !parse_number(v, n) || n < 1 || n > 10)
        return bad("--last-level needs 1 to 10");
      o.last_level = n;
    } else if (a == "--speed") {
      if (!value(v) || !parse_float(v, o.speed) || !valid_speed(o.speed))
        return bad("--speed needs 0 or X from 0.01 to 1000");
    } else if (a == "--screenshot") {
      if (!value(v) || v.empty()) return bad("--screenshot needs a file");
      o.screenshot = std::string(v);
    } else if (a == "--record") {
      if (!value(v) || v.empty()) return bad("--record needs a file");
      o.record = std::string(v);
    } else if (a == "--soak") {
      if (!value(v) || !parse_float(v, o.soak_minutes) || !(o.soak_minutes > 0))
        return bad("--soak needs minutes > 0");
    } else if (a == "--replay") {
      if (!value(v) || v.empty()) return bad("--replay needs a file");
      o.replay = std::string(v);
    } else {
      return bad("unknown option '" + std::string(a) + "'");
    }
  }
  if (o.level && o.tour) return bad("--level and --tour exclude each other");
  // The autopilot's road from the first screen through the story levels.
  if (o.last_level && (!o.autoplay || o.level || o.tour || !o.scene.empty()))
    return bad("--last-level needs --autoplay and excludes --level, --tour and --scene");
  if (!o.replay.empty()) {
    // The record holds where the run started, its seed and all of its input.
    if (o.autoplay || o.level || o.tour || !o.scene.empty() || seed_given)
      return bad("--replay excludes --autoplay, --level, --tour, --scene and --seed");
    o.headless = true;
    // The record brings its own store: keep the player's data out of it.
    o.scratch_data_dir = o.data_dir.empty();
  }
  if (o.soak_minutes > 0) {
    // It picks its levels itself and plays each to its end.
    if (o.autoplay || o.level || o.tour || !o.scene.empty() || o.frames || !o.replay.empty() ||
        !o.record.empty())
      return bad(
          "--soak excludes --autoplay, --level, --tour, --scene, --frames, --record and "
          "--replay");
    o.headless = true;
  }
  // Done after all the exclusions, so that a refused command line leaves no folder behind.
  if (o.scratch_data_dir) {
    // mkdtemp writes the folder's real name over the X's, so this has to be a writable array and
    // not a pointer to a literal.
    char tmpl[] = "/tmp/wildhaul-replay-XXXXXX";
    if (!mkdtemp(tmpl)) return bad("--replay: no scratch folder for its data; give --data-dir");
    o.data_dir = tmpl;
  }
  // A replay without --data-dir has its scratch folder by now, so it never falls back to the
  // player's own.
  if (o.data_dir.empty()) o.data_dir = default_data_dir();
  if (o.content_dir.empty()) o.content_dir = default_content_dir(argv[0]);
  return -1;
}

// Tries XDG_DATA_HOME, then HOME, then the current folder; a variable set to an empty text counts
// as unset. With only HOME=/home/u it gives /home/u/.local/share/wildhaul. It only names the
// folder and does not create it.
std::filesystem::path default_data_dir() {
  if (const char* x = std::getenv("XDG_DATA_HOME"); x && *x)
    return std::filesystem::path(x) / "wildhaul";
  if (const char* h = std::getenv("HOME"); h && *h)
    return std::filesystem::path(h) / ".local/share/wildhaul";
  return std::filesystem::current_path() / "wildhaul-data";
}

// Takes the first folder near the executable that has a "scenes" folder in it, or else the source
// tree's content. For /usr/bin/wildhaul it tries /usr/bin/content, then
// /usr/share/wildhaul/content, with the ".." folded away in the result.
std::filesystem::path default_content_dir(const char* argv0) {
  namespace fs = std::filesystem;
  std::error_code ec;
  // On Linux this link leads to the running binary, so the result does not depend on the current
  // folder or on how the program was started. With `ec` a failure leads to the fallback instead of
  // an exception.
  const fs::path exe = fs::canonical("/proc/self/exe", ec);
  if (!ec) {
    for (const fs::path& p :
         {exe.parent_path() / "content", exe.parent_path() / "../share/wildhaul/content"})
      if (fs::is_directory(p / "scenes", ec)) return p.lexically_normal();
  }
  (void)argv0;
  return WH_SOURCE_CONTENT_DIR;
}

}  // namespace wh
