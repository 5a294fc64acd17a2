#pragma once
// The address opener: web and store addresses go to the desktop's opener
// program (`xdg-open` by default), started directly with an argument vector;
// no shell ever sees an address. Reached as `world.system<UrlOpener>()`.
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

  // Opens an http, https or market address; anything else, or an address with
  // a control character, is refused and logged. False when refused or when
  // the opener could not be started (also logged).
  bool open_url(std::string_view address);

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

  Settings settings_;
  std::vector<int> children_;  // process ids
};

}  // namespace wh
