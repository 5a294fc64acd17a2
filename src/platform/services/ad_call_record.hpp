#pragma once
// The record of the calls an ad kit received, with their arguments as text,
// for the ad test panel and the tests.
#include <deque>
#include <string>
#include <string_view>

namespace wh {

struct AdCall {
  double time = 0;   // unscaled seconds of the world's clock
  std::string name;  // "initialize", "BannerView.load_ad", ...
  std::string args;  // "unit=..., npa=1"
};

class AdCallRecord {
 public:
  // Polling calls (readiness queries every half second) would grow the record
  // without end in a long session, so only the newest calls are kept.
  static constexpr size_t MAX_CALLS = 10000;

  void add(double time, std::string name, std::string args);
  const std::deque<AdCall>& calls() const { return calls_; }
  size_t size() const { return calls_.size(); }
  // Calls dropped from the front to stay within MAX_CALLS.
  size_t dropped() const { return dropped_; }
  int count(std::string_view name) const;
  // The newest call of that name, or null.
  const AdCall* last(std::string_view name) const;
  void clear();
  // "12.50 BannerView.load_ad(unit=..., npa=1)", one line per call.
  std::string text() const;

 private:
  std::deque<AdCall> calls_;
  size_t dropped_ = 0;
};

}  // namespace wh
