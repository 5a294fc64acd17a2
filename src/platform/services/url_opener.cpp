#include "platform/services/url_opener.hpp"

#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>

#include "platform/core/log.hpp"

extern char** environ;

namespace wh {
namespace {

constexpr std::string_view ALLOWED_SCHEMES[] = {"http", "https", "market"};

// Control characters: C0, DEL, and C1 (U+0080..U+009F, encoded C2 80..C2 9F).
bool has_control_character(std::string_view s) {
  for (size_t i = 0; i < s.size(); ++i) {
    const auto c = static_cast<unsigned char>(s[i]);
    if (c < 0x20 || c == 0x7f) return true;
    if (c == 0xc2 && i + 1 < s.size()) {
      const auto next = static_cast<unsigned char>(s[i + 1]);
      if (next >= 0x80 && next <= 0x9f) return true;
    }
  }
  return false;
}

std::string lower(std::string_view s) {
  std::string out(s);
  std::transform(out.begin(), out.end(), out.begin(),
                 [](unsigned char c) { return char(c >= 'A' && c <= 'Z' ? c + 32 : c); });
  return out;
}

// The address as it may appear in the log: control characters escaped, length capped.
std::string loggable(std::string_view s) {
  std::string out;
  for (unsigned char c : s.substr(0, 200)) {
    if (c < 0x20 || c == 0x7f)
      out += fmt::format("\\x{:02x}", c);
    else
      out += char(c);
  }
  if (s.size() > 200) out += "...";
  return out;
}

}  // namespace

UrlOpener::UrlOpener(World&) {}

UrlOpener::~UrlOpener() {
  reap(false);
}

std::string UrlOpener::check_address(std::string_view address) {
  if (address.empty()) return "the address is empty";
  if (has_control_character(address)) return "the address contains a control character";
  const size_t colon = address.find(':');
  if (colon == std::string_view::npos) return "the address has no scheme";
  const std::string scheme = lower(address.substr(0, colon));
  if (std::find(std::begin(ALLOWED_SCHEMES), std::end(ALLOWED_SCHEMES), scheme) ==
      std::end(ALLOWED_SCHEMES))
    return "the scheme \"" + loggable(scheme) + "\" is not opened";
  const std::string_view rest = address.substr(colon + 1);
  if (rest.substr(0, 2) != "//" || rest.size() == 2) return "the address names no host";
  return {};
}

bool UrlOpener::open_url(std::string_view address) {
  if (const std::string why = check_address(address); !why.empty()) {
    Log::warning("refused to open \"{}\": {}", loggable(address), why);
    return false;
  }
  const std::string program = settings_.opener;
  const std::string arg(address);
  char* argv[] = {const_cast<char*>(program.c_str()), const_cast<char*>(arg.c_str()), nullptr};

  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_addopen(&actions, STDIN_FILENO, "/dev/null", O_RDONLY, 0);
  posix_spawnattr_t attr;
  posix_spawnattr_init(&attr);
  sigset_t none;
  sigemptyset(&none);
  posix_spawnattr_setsigmask(&attr, &none);
  posix_spawnattr_setflags(&attr, POSIX_SPAWN_SETSIGMASK);

  pid_t pid = 0;
  const int rc = posix_spawnp(&pid, program.c_str(), &actions, &attr, argv, environ);
  posix_spawn_file_actions_destroy(&actions);
  posix_spawnattr_destroy(&attr);
  if (rc != 0) {
    if (rc == ENOENT)
      Log::error("cannot open \"{}\": the address opener \"{}\" was not found", loggable(address),
                 loggable(program));
    else
      Log::error("cannot open \"{}\": starting \"{}\" failed: {}", loggable(address),
                 loggable(program), std::strerror(rc));
    return false;
  }
  Log::info("opening \"{}\" with {}", address, program);
  children_.push_back(pid);
  return true;
}

void UrlOpener::wait_all() {
  reap(true);
}

void UrlOpener::end_frame() {
  if (!children_.empty()) reap(false);
}

void UrlOpener::reap(bool block) {
  std::erase_if(children_, [&](int pid) {
    int status = 0;
    pid_t r;
    do r = waitpid(pid, &status, block ? 0 : WNOHANG);
    while (r < 0 && errno == EINTR);
    if (r == 0) return false;  // still running
    if (r < 0) return true;    // not our child any more
    if (WIFEXITED(status) && WEXITSTATUS(status) != 0)
      Log::warning("the address opener exited with status {}", WEXITSTATUS(status));
    else if (WIFSIGNALED(status))
      Log::warning("the address opener was ended by signal {}", WTERMSIG(status));
    return true;
  });
}

}  // namespace wh
