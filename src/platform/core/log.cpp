/*
 * Sends each log line to up to three places: stderr, a size-limited file and a list in memory. All
 * settings and the captured lines live in one shared state that every static method reaches
 * through state(). Writing counts the file's bytes as it goes and hands over to open_file when the
 * next line would pass the limit.
 */
#include "platform/core/log.hpp"

#include <cstdio>
#include <fstream>
#include <system_error>

namespace wh {
namespace {

struct LogState {
  bool to_stderr = true;
  bool capture = false;
  std::vector<LogLine> lines;
  std::ofstream file;
  std::filesystem::path file_path;
  std::uintmax_t file_bytes = 0;
  std::uintmax_t file_limit = 0;
};

LogState& state() {
  // Built on first use, so logging works even from the constructors of other static objects.
  static LogState s;
  return s;
}

const char* prefix(LogLevel level) {
  switch (level) {
    case LogLevel::Info:
      return "";
    case LogLevel::Warning:
      return "warning: ";
    case LogLevel::Error:
      return "error: ";
  }
  return "";
}

// Keeps the file below its limit: past it, the file becomes the one previous
// file (replacing an older one) and a new file begins.
void open_file(LogState& s, std::uintmax_t incoming) {
  std::error_code ec;
  std::uintmax_t size = std::filesystem::file_size(s.file_path, ec);
  // A file that does not exist yet gives an error here and counts as empty.
  if (ec) size = 0;
  if (size > 0 && size + incoming > s.file_limit) {
    std::filesystem::path previous = s.file_path;
    previous += ".1";
    std::filesystem::rename(s.file_path, previous, ec);
    // If the rename fails, the size is kept and lines go on being appended to the old file.
    if (!ec) size = 0;
  }
  s.file.open(s.file_path, std::ios::app);
  s.file_bytes = size;
}

}  // namespace

void Log::write(LogLevel level, std::string_view text) {
  LogState& s = state();
  // The explicit length is needed because a string_view need not end in a null.
  if (s.to_stderr) std::fprintf(stderr, "%s%.*s\n", prefix(level), int(text.size()), text.data());
  if (s.file.is_open()) {
    const std::string_view head = prefix(level);
    // The extra one is the newline.
    const std::uintmax_t bytes = head.size() + text.size() + 1;
    if (s.file_bytes + bytes > s.file_limit) {
      // Closed before the rename, so that the stream reopens on the new file and does not keep
      // hold of the old one.
      s.file.close();
      open_file(s, bytes);
    }
    s.file << head << text << '\n';
    // Flushed after every line, so the last lines are not left in the stream's buffer if the
    // program crashes.
    s.file.flush();
    s.file_bytes += bytes;
  }
  if (s.capture) s.lines.push_back({level, std::string(text)});
}

void Log::set_file(const std::filesystem::path& file, std::uintmax_t max_bytes) {
  LogState& s = state();
  if (s.file.is_open()) s.file.close();
  s.file_path = file;
  // The path and limit must be set before open_file, which reads both.
  s.file_limit = max_bytes;
  if (!file.empty()) open_file(s, 0);
}

void Log::set_stderr(bool on) {
  state().to_stderr = on;
}
void Log::start_capture() {
  state().capture = true;
}
void Log::stop_capture() {
  // Lines captured so far stay readable until clear_capture.
  state().capture = false;
}
const std::vector<LogLine>& Log::captured() {
  return state().lines;
}
void Log::clear_capture() {
  state().lines.clear();
}

bool Log::contains(std::string_view needle) {
  return count(needle) > 0;
}

bool Log::contains(LogLevel level, std::string_view needle) {
  for (const LogLine& l : state().lines)
    if (l.level == level && l.text.find(needle) != std::string::npos) return true;
  return false;
}

// Counts matching lines, not occurrences: a line that holds the text twice adds one.
int Log::count(std::string_view needle) {
  int n = 0;
  for (const LogLine& l : state().lines)
    if (l.text.find(needle) != std::string::npos) ++n;
  return n;
}

}  // namespace wh
