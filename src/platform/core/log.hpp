#pragma once
// The debug log: info, warning and error lines to stderr, to a log file in the
// data directory, and to an in-memory capture that tests read.
#include <fmt/format.h>

#include <cstdint>
#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

namespace wh {

enum class LogLevel { Info, Warning, Error };

struct LogLine {
  LogLevel level;
  std::string text;
};

class Log {
 public:
  static void write(LogLevel level, std::string_view text);

  template <class... A>
  static void info(fmt::format_string<A...> f, A&&... a) {
    write(LogLevel::Info, fmt::format(f, std::forward<A>(a)...));
  }
  template <class... A>
  static void warning(fmt::format_string<A...> f, A&&... a) {
    write(LogLevel::Warning, fmt::format(f, std::forward<A>(a)...));
  }
  template <class... A>
  static void error(fmt::format_string<A...> f, A&&... a) {
    write(LogLevel::Error, fmt::format(f, std::forward<A>(a)...));
  }

  // The size past which the log file starts afresh.
  static constexpr std::uintmax_t FILE_LIMIT_BYTES = 256 * 1024;

  // Also append every line to this file (created if missing); empty path stops
  // it. The file stays below `max_bytes`: once a line would take it past, or
  // when it already is at the start, it is renamed to `<file>.1` (replacing
  // the previous one) and a new file begins.
  static void set_file(const std::filesystem::path& file,
                       std::uintmax_t max_bytes = FILE_LIMIT_BYTES);
  // Lines to stderr (on by default); tests switch it off to keep output short.
  static void set_stderr(bool on);
  // Keep the lines written from now on in memory (tests read them).
  static void start_capture();
  static void stop_capture();
  static const std::vector<LogLine>& captured();
  // True when a captured line contains `needle` (at the given level, if any).
  static bool contains(std::string_view needle);
  static bool contains(LogLevel level, std::string_view needle);
  static int count(std::string_view needle);
  static void clear_capture();
};

}  // namespace wh
