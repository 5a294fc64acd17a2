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
#include "platform/core/world.hpp"

extern char** environ;

namespace wh {
namespace {

constexpr std::string_view ALLOWED_SCHEMES[] = {"http", "https", "market"};

// The next code point of UTF-8 text at `i` (moved past it); false for bytes
// that are not UTF-8 (overlong forms, surrogates and values past U+10FFFF included).
bool next_code_point(std::string_view s, size_t& i, char32_t& out) {
  const auto byte = [&](size_t k) { return static_cast<unsigned char>(s[k]); };
  const unsigned char lead = byte(i);
  int extra = 0;
  char32_t cp = 0, min = 0;
  if (lead < 0x80) {
    out = lead;
    ++i;
    return true;
  }
  if ((lead & 0xe0) == 0xc0) {
    extra = 1, cp = lead & 0x1f, min = 0x80;
  } else if ((lead & 0xf0) == 0xe0) {
    extra = 2, cp = lead & 0x0f, min = 0x800;
  } else if ((lead & 0xf8) == 0xf0) {
    extra = 3, cp = lead & 0x07, min = 0x10000;
  } else {
    return false;
  }
  if (i + size_t(extra) >= s.size()) return false;  // cut short
  for (int k = 1; k <= extra; ++k) {
    const unsigned char c = byte(i + size_t(k));
    if ((c & 0xc0) != 0x80) return false;
    cp = (cp << 6) | (c & 0x3f);
  }
  if (cp < min || cp > 0x10ffff || (cp >= 0xd800 && cp <= 0xdfff)) return false;
  i += size_t(extra) + 1;
  out = cp;
  return true;
}

// Marks that reorder how text is shown, so an address can read as another one.
bool is_bidi_control(char32_t c) {
  return c == 0x061c || c == 0x200e || c == 0x200f || (c >= 0x202a && c <= 0x202e) ||
         (c >= 0x2066 && c <= 0x2069);
}

// Why the address's characters are refused; empty when they are fine.
std::string character_problem(std::string_view s) {
  for (size_t i = 0; i < s.size();) {
    char32_t c = 0;
    if (!next_code_point(s, i, c)) return "the address is not valid UTF-8";
    if (c < 0x20 || (c >= 0x7f && c <= 0x9f)) return "the address contains a control character";
    if (is_bidi_control(c)) return "the address contains a bidirectional control character";
  }
  return {};
}

std::string lower(std::string_view s) {
  std::string out(s);
  std::transform(out.begin(), out.end(), out.begin(),
                 [](unsigned char c) { return char(c >= 'A' && c <= 'Z' ? c + 32 : c); });
  return out;
}

// The address as it may appear in the log: control characters and every
// byte beyond ASCII escaped (the text may be anything), length capped.
std::string loggable(std::string_view s) {
  std::string out;
  for (unsigned char c : s.substr(0, 200)) {
    if (c < 0x20 || c >= 0x7f)
      out += fmt::format("\\x{:02x}", c);
    else
      out += char(c);
  }
  if (s.size() > 200) out += "...";
  return out;
}

}  // namespace

UrlOpener::UrlOpener(World& world) : world_(world) {}

UrlOpener::~UrlOpener() {
  closing_ = true;  // the world is going: nobody is left to tell
  reap(false);
}

std::string UrlOpener::check_address(std::string_view address) {
  if (address.empty()) return "the address is empty";
  if (std::string why = character_problem(address); !why.empty()) return why;
  const size_t colon = address.find(':');
  if (colon == std::string_view::npos) return "the address has no scheme";
  const std::string scheme = lower(address.substr(0, colon));
  if (std::find(std::begin(ALLOWED_SCHEMES), std::end(ALLOWED_SCHEMES), scheme) ==
      std::end(ALLOWED_SCHEMES))
    return "the scheme \"" + loggable(scheme) + "\" is not opened";
  const std::string_view rest = address.substr(colon + 1);
  if (rest.substr(0, 2) != "//") return "the address names no host";
  // The authority: up to the path, query or fragment; the host is what is
  // left without the user part and the port ("https:///etc/passwd" has none).
  std::string_view host = rest.substr(2, rest.find_first_of("/?#", 2) - 2);
  if (const size_t at = host.rfind('@'); at != std::string_view::npos) host.remove_prefix(at + 1);
  if (!host.empty() && host.front() != '[') host = host.substr(0, host.find(':'));
  if (host.empty()) return "the address names no host";
  return {};
}

bool UrlOpener::open_url(std::string_view address) {
  if (const std::string why = check_address(address); !why.empty()) {
    Log::warning("refused to open \"{}\": {}", loggable(address), why);
    failed();
    return false;
  }
  const std::string program = settings_.opener;
  const std::string arg(address);
  char* argv[] = {const_cast<char*>(program.c_str()), const_cast<char*>(arg.c_str()), nullptr};

  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_addopen(&actions, STDIN_FILENO, "/dev/null", O_RDONLY, 0);
  // Files the game opened without close-on-exec (the log's stream) stay with the game.
  posix_spawn_file_actions_addclosefrom_np(&actions, STDERR_FILENO + 1);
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
    failed();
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
    if (WIFEXITED(status) && WEXITSTATUS(status) != 0) {
      Log::warning("the address opener exited with status {}", WEXITSTATUS(status));
      failed();
    } else if (WIFSIGNALED(status)) {
      Log::warning("the address opener was ended by signal {}", WTERMSIG(status));
      failed();
    }
    return true;
  });
}

void UrlOpener::failed() {
  if (closing_) return;
  last_failure_at_ = world_.clock().unscaled_time();
}

}  // namespace wh
