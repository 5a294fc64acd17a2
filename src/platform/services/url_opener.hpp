#pragma once
// The address opener: web and store addresses go to the desktop's opener
// program (`xdg-open` by default), started directly with an argument vector;
// no shell ever sees an address, and the opener inherits none of the game's
// open files (the log, the store) beyond its standard input and output.
// Reached as `world.system<UrlOpener>()`.
#include <string>
#include <string_view>
#include <vector>

#include "platform/core/system.hpp"

namespace wh {

class World;

class UrlOpener : public System {
 public:
  struct Settings {
    std::string opener = "xdg-open";  // looked up on PATH unless it contains a '/'
  };

  explicit UrlOpener(World& world);
  ~UrlOpener() override;

  // Opens an http, https or market address; anything else, an address with
  // no host, a control character (bidirectional marks included) or bytes that
  // are not UTF-8 is refused and logged. False when refused or when the
  // opener could not be started (also logged).
  bool open_url(std::string_view address);

  // The last time (unscaled seconds) an address could not be opened: refused,
  // no opener, or the opener reported failure; negative when none failed yet.
  // The UI tells the player for a few seconds after it.
  double last_failure_at() const { return last_failure_at_; }

  // Why `address` would be refused; empty when it may be opened.
  static std::string check_address(std::string_view address);

  Settings& settings() { return settings_; }
  // Openers started and not yet finished.
  size_t running() const { return children_.size(); }
  // Waits for every started opener to finish (tests, shutdown).
  void wait_all();

  // Collects finished openers, so none is left as a zombie.
  void end_frame() override;

 private:
  void reap(bool block);
  void failed();

  World& world_;
  Settings settings_;
  double last_failure_at_ = -1;
  bool closing_ = false;
  std::vector<int> children_;  // process ids
};

}  // namespace wh
