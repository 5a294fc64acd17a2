#pragma once
// Runs the wildhaul program as a person or CI would and reads what it prints.
#include <sys/wait.h>

#include <array>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>

namespace wh::test {

struct ProgramOutput {
  int code = -1;
  std::string out;  // stdout and stderr
};

// Runs a shell command line and keeps what it prints on stdout and stderr.
inline ProgramOutput run_shell(const std::string& command) {
  ProgramOutput r;
  FILE* p = popen((command + " 2>&1").c_str(), "r");
  if (!p) return r;
  std::array<char, 4096> buf;
  size_t n;
  while ((n = fread(buf.data(), 1, buf.size(), p)) > 0) r.out.append(buf.data(), n);
  const int status = pclose(p);
  r.code = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  return r;
}

// `env`: "NAME=value ..." set for this run only.
inline ProgramOutput run_wildhaul_env(const std::string& env, const std::string& args) {
  return run_shell(env + " " + std::string(WH_WILDHAUL) + " " + args);
}

inline ProgramOutput run_wildhaul(const std::string& args) {
  return run_wildhaul_env("", args);
}

// The value of `key=` on the summary line; empty when there is none.
inline std::string summary_value(const std::string& out, const std::string& key) {
  const size_t line = out.rfind("summary frames=");
  if (line == std::string::npos) return {};
  const size_t end = out.find('\n', line);
  const std::string summary = out.substr(line, end == std::string::npos ? end : end - line);
  const size_t at = summary.find(" " + key + "=");
  if (at == std::string::npos) return {};
  const size_t from = at + key.size() + 2;
  return summary.substr(from, summary.find(' ', from) - from);
}

class ScratchDir {
 public:
  ScratchDir() {
    char tmpl[] = "/tmp/wildhaul-test-XXXXXX";
    if (mkdtemp(tmpl)) path_ = tmpl;
  }
  ~ScratchDir() {
    std::error_code ec;
    if (!path_.empty()) std::filesystem::remove_all(path_, ec);
  }
  ScratchDir(const ScratchDir&) = delete;
  ScratchDir& operator=(const ScratchDir&) = delete;
  const std::filesystem::path& path() const { return path_; }
  std::string str() const { return path_.string(); }

 private:
  std::filesystem::path path_;
};

}  // namespace wh::test
