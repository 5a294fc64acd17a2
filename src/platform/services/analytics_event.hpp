#pragma once
// One analytics event: its name and parameter table, as stored and read back.
#include <map>
#include <string>
#include <variant>

namespace wh {

using AnalyticsValue = std::variant<int, float, std::string>;
using AnalyticsParams = std::map<std::string, AnalyticsValue, std::less<>>;

struct AnalyticsEvent {
  long long id = 0;   // insertion order; the reader lists events by it
  std::string time;   // UTC wall-clock time of the event, "2024-05-01T12:00:00.123Z"
  std::string event;  // "level_start", "level_complete" or a custom event's name
  AnalyticsParams parameters;
};

}  // namespace wh
