/*
 * Appends calls to a bounded queue and answers questions about them by scanning it, so count() and
 * text() cover only the calls still kept.
 */
#include "platform/services/ad_call_record.hpp"

#include <fmt/format.h>

namespace wh {

void AdCallRecord::add(double time, std::string name, std::string args) {
  // Makes room before adding, so call number 10001 pushes out the first and the size stays at
  // 10000.
  if (calls_.size() == MAX_CALLS) {
    calls_.pop_front();
    ++dropped_;
  }
  calls_.push_back({time, std::move(name), std::move(args)});
}

int AdCallRecord::count(std::string_view name) const {
  int n = 0;
  for (const AdCall& c : calls_)
    if (c.name == name) ++n;
  return n;
}

const AdCall* AdCallRecord::last(std::string_view name) const {
  // Searches from the newest end. The returned pointer holds until that call is dropped or the
  // record is cleared.
  for (auto it = calls_.rbegin(); it != calls_.rend(); ++it)
    if (it->name == name) return &*it;
  return nullptr;
}

void AdCallRecord::clear() {
  calls_.clear();
  dropped_ = 0;
}

std::string AdCallRecord::text() const {
  std::string out;
  for (const AdCall& c : calls_) out += fmt::format("{:.2f} {}({})\n", c.time, c.name, c.args);
  return out;
}

}  // namespace wh
