#include "platform/core/log.hpp"

#include <cstdio>
#include <fstream>

namespace wh {
namespace {

struct LogState {
  bool to_stderr = true;
  bool capture = false;
  std::vector<LogLine> lines;
  std::ofstream file;
};

LogState& state() {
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

}  // namespace

void Log::write(LogLevel level, std::string_view text) {
  LogState& s = state();
  if (s.to_stderr) std::fprintf(stderr, "%s%.*s\n", prefix(level), int(text.size()), text.data());
  if (s.file.is_open()) {
    s.file << prefix(level) << text << '\n';
    s.file.flush();
  }
  if (s.capture) s.lines.push_back({level, std::string(text)});
}

void Log::set_file(const std::filesystem::path& file) {
  LogState& s = state();
  if (s.file.is_open()) s.file.close();
  if (!file.empty()) s.file.open(file, std::ios::app);
}

void Log::set_stderr(bool on) {
  state().to_stderr = on;
}
void Log::start_capture() {
  state().capture = true;
}
void Log::stop_capture() {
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

int Log::count(std::string_view needle) {
  int n = 0;
  for (const LogLine& l : state().lines)
    if (l.text.find(needle) != std::string::npos) ++n;
  return n;
}

}  // namespace wh
